#pragma once

#include "ORB.h"

/// The host's form in which the nodes of a contrast's two projects are paired.
///
/// The audit's tree is the audited project's. A node that has a submitted counterpart gets that node's values in its
/// `_SS_` fields, the id among them. A node that only the submitted project has is added with those values and without
/// a `NodeName`. The project-level nodes come linked already.
class IKAVBidMatchForm
{
public:
    virtual ~IKAVBidMatchForm() = default;

    /// Runs inside a transaction of `audit`, which is rolled back unless the pairing is accepted.
    virtual bool match(ORBModel audit, ORBModel submitted) = 0;
};

/// The names that a contrast gives to nodes. When only one project has single items, a placeholder below the root
/// stands for that level of the other, whose mark it bears.
namespace ContrastNames {

inline const QString placeholder = QStringLiteral("新建空单项");
inline const QString auditedMark = QStringLiteral("(审定)");
inline const QString submittedMark = QStringLiteral("(送审)");

} // namespace ContrastNames
