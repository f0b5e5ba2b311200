#pragma once

#include "EditSession.h"

#include <QJsonArray>

/// A file of commands: a JSON array whose entries Docs/Formats.md describes. Failures throw MIRException, naming the
/// file and the entry, which is counted from 1.
class EditScript
{
public:
    explicit EditScript(QString file);

    /// Runs each entry as one command, and stops at the first that fails.
    void runOn(EditSession& session) const;

private:
    QString m_file;
    QJsonArray m_entries;
};
