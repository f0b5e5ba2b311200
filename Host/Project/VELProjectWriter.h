#pragma once

#include "IVELContextService.h"
#include "IVELDataProvider.h"

/// The writers save the models into the provider's work folder, and then replace `file` atomically with an archive of
/// that folder. An empty model stands for the one already there. A failure throws MIRException and leaves `file` as it
/// was. An audit is refused the extension of a priced file.
class IVELBidProjectWriter
{
public:
    virtual ~IVELBidProjectWriter() = default;

    virtual void write(const QString& file, IVELBidDataProvider* provider, const ORBModel& bid,
                       const ORBModel& funcData) = 0;
};

class IVELJobProjectWriter
{
public:
    virtual ~IVELJobProjectWriter() = default;

    virtual void write(const QString& file, IVELJobDataProvider* provider, const ORBModel& unit,
                       const ORBModel& funcData) = 0;
};

/// Writes priced projects. It needs nothing of the context, which may be null.
class VELBidProjectWriter : public IVELBidProjectWriter
{
public:
    explicit VELBidProjectWriter(IVELContextService* /*context*/) {}

    void write(const QString& file, IVELBidDataProvider* provider, const ORBModel& bid,
               const ORBModel& funcData) override;

    virtual void doAfterProjectWriterSaveToFile(const QString& /*file*/) {}
    /// Notes the save in the debug log.
    virtual void saveProjectFileLog(const QString& file);

    // What the overview says of the project. An empty text is left out.
    virtual QString getFileComment(const ORBModel& /*bid*/) const { return {}; }
    virtual QString getFileType(const ORBModel& /*bid*/) const { return Overview::pricedType; }
    virtual QString getKAVFileType(const ORBModel& /*bid*/) const { return Overview::auditType; }
    virtual QString getProjectDescription(const ORBModel& bid) const;
    virtual QString getTaxAdjust(const ORBModel& bid) const;
    virtual QString getTaxAdjustID(const ORBModel& bid) const;
};

/// Writes single units of both kinds: one with an audit database is an audit.
class VELJobProjectWriter : public IVELJobProjectWriter
{
public:
    void write(const QString& file, IVELJobDataProvider* provider, const ORBModel& unit,
               const ORBModel& funcData) override;
};
