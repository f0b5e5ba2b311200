#pragma once

#include "VELProjectWriter.h"

/// Writes projects, and marks them as audits.
class KAVYSBidProjectWriter : public VELBidProjectWriter
{
public:
    using VELBidProjectWriter::VELBidProjectWriter;

    QString getFileType(const ORBModel& bid) const override { return getKAVFileType(bid); }
};
