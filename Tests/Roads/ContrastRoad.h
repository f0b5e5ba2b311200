#pragma once

#include "MIRFiles.h"
#include "MatchForm.h"
#include "Road.h"
#include "UnpackedFile.h"
#include "VELORBUtils.h"

/// A project file as it was saved.
class SavedProject
{
public:
    explicit SavedProject(const QString& file) : m_provider(unpackFile(file, {})), m_bid(files().getReadOnlyBidModel())
    {}

    IVELBidDataProvider& files() const { return dynamic_cast<IVELBidDataProvider&>(*m_provider); }
    const ORBModel& bid() const { return m_bid; }
    ORBTable nodes() const { return businessTable(m_bid, ptnBidNode); }
    ORBRecord node(const QString& name) const { return nodes().locate(pfnNodeName, name); }
    ORBModel unit(const ORBRecord& node) const
    {
        return VELShareORBUtils::loadORBModel(files().getORBFilesPath() +
                                              getUnitFileName(node.asEnum<NodeType>(pfnNodeType), node.id()));
    }

private:
    std::unique_ptr<IVELDataProvider> m_provider;
    ORBModel m_bid;
};

/// Contrasts the files `m_submitted` and `m_audited`, which the test writes, into `m_output`.
class ContrastRoad : public Road
{
protected:
    /// The revision lacks the unit "1号楼地下室工程", and has the new one "2号楼土建工程".
    void writeSamples(SampleOptions submitted = {}, SampleOptions audited = {}) const
    {
        submitted.bills = audited.bills = 3;
        audited.revised = true;
        writeSample(m_submitted, submitted);
        writeSample(m_audited, audited);
    }

    /// False when the pair is refused.
    bool contrast(IKAVBidMatchForm&& form = MatchForm()) const
    {
        const HostSession session(m_setup, m_audited);
        const std::optional<OpenFile> result = session.contrastWith(m_submitted, form);
        if (result)
            session.write(*result, m_output);
        return result.has_value();
    }

    const QString m_submitted = path("submitted.vel5");
    const QString m_audited = path("audited.vel5");
    const QString m_output = path("contrast.kav5");
};
