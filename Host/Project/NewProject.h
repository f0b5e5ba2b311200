#pragma once

#include "VELBidDataProvider.h"
#include "VELJobDataProvider.h"

/// Puts a project together from nothing, in a private work folder. A password, or an older version to stamp, is set
/// on its provider.
class NewProject
{
public:
    /// An empty project on the priced template, with its root node.
    NewProject(const QString& name, const QString& region);
    /// A project of the given models, whose nodes have no files yet. Without function data it gets the template's.
    NewProject(ORBModel bid, ORBModel funcData, const QString& region);

    const ORBModel& bidModel() const { return m_bid; }
    const ORBModel& funcDataModel() const { return m_funcData; }
    IVELBidDataProvider& provider() const { return *m_provider; }
    ORBRecord root() const;

    /// Appends a node and its row of the function data and, when a model is given, saves its file. The node's figures
    /// are left to the job-to-bid synchronisation.
    ORBRecord addNode(const ORBRecord& parent, NodeType type, const QString& name, const ORBModel& unit = {}) const;
    /// Saves the file of a node of the bid model, with its entry and its template. The node is not changed.
    void addNodeFile(const ORBRecord& node, const ORBModel& unit) const;

    void save(const QString& file) const;

private:
    ORBModel m_bid;
    ORBModel m_funcData;
    std::unique_ptr<IVELBidDataProvider> m_provider;
};

/// A single unit in a private work folder, with the template's function data, ready for VELJobProjectWriter. A failure
/// names the work folder as `userFile`, the file that is to be written, when one is given.
std::unique_ptr<IVELJobDataProvider> createSingleUnit(const ORBModel& unit, const QString& region,
                                                      const QString& userFile = {});
