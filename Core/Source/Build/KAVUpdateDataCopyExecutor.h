#pragma once

#include "IVELProgressForm.h"
#include "ORB.h"

#include <QStringList>

/// The reports of a priced file do not go into its audit.
extern const QStringList ReportTablesNotCopied;

/// Copies a unit into a model on another template, table by table. It processes the events of its thread meanwhile.
class KAVUpdateDataCopyExecutor
{
public:
    /// The form is borrowed and may be null. The tables of `notCopied`, by full name, keep the target's rows.
    KAVUpdateDataCopyExecutor(IVELProgressForm* progressForm, QStringList notCopied);
    virtual ~KAVUpdateDataCopyExecutor() = default;

    void copyModelData(const ORBModel& source, ORBModel& target);

protected:
    /// `percent` is that of the copy, which makes up the first 70 per cent of a build.
    virtual void onCopyProgress(const QString& text, int percent);

private:
    IVELProgressForm* m_progressForm;
    QStringList m_notCopied;
};
