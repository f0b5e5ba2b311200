#pragma once

#include "NewProject.h"
#include "TestSupport.h"
#include "VELProjectReader.h"

/// A folder for a test's files, while the process's temporary files go to a folder of their own.
class ArchiveTest : public testing::Test
{
protected:
    ArchiveTest();
    ~ArchiveTest() override;

    /// The names of what lies in the temporary folder.
    QStringList leftovers() const;

    TempFolder m_folder;

private:
    TempFolder m_temporary;
    QByteArray m_formerTemporary;
};

/// A priced project of the region "HeBei" with the units 2 and 3, the building 4 and the project-level node 5.
NewProject makeSmallProject();

/// Reads a project with no flag but `update`.
std::unique_ptr<IVELBidDataProvider> readProject(IVELBidProjectReader& reader, const QString& file,
                                                 QString password = {}, bool update = true);

/// Adds entries, or replaces them, that are not encrypted, as MIRZipFile never writes one into a locked archive nor
/// an archive beyond the bounds of reading.
void addPlainEntries(const QString& file, const std::vector<std::pair<QString, QByteArray>>& entries);
void addPlainEntry(const QString& file, const QString& name, const QByteArray& content);
