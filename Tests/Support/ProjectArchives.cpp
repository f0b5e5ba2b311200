/*
 * Supports tests that read and damage project archives. The fixture redirects temporary files so
 * that a test can see what was left behind, and the free functions build a small project, read
 * one, and put unencrypted entries into an archive through libzip.
 */
#include "ProjectArchives.h"

#include "DataFolder.h"
#include "PricedUnits.h"

#include <QDir>

#include <zip.h>

// The old path is taken in the initialiser list, before the body changes the variable that
// QDir::tempPath() follows on Unix.
ArchiveTest::ArchiveTest() : m_formerTemporary(QDir::tempPath().toLocal8Bit())
{
    qputenv("TMPDIR", m_temporary.path().toLocal8Bit());
}

ArchiveTest::~ArchiveTest()
{
    qputenv("TMPDIR", m_formerTemporary);
}

QStringList ArchiveTest::leftovers() const
{
    return QDir(m_temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

NewProject makeSmallProject()
{
    NewProject project("学校", "HeBei");
    project.addNode(project.root(), NodeType::Unit, "土建", makeRegularUnit(2));
    project.addNode(project.root(), NodeType::Unit, "安装", loadPricedTemplate(Template::NormUnit));
    project.addNode(project.root(), NodeType::Building, "教学楼", loadPricedTemplate(Template::BuildingEditor));
    project.addNode(project.root(), NodeType::ProjectLevel, "项目级", loadPricedTemplate(Template::BidEditor));
    return project;
}

std::unique_ptr<IVELBidDataProvider> readProject(IVELBidProjectReader& reader, const QString& file, QString password,
                                                 bool update)
{
    IVELBidDataProvider* provider = nullptr;
    bool updated = false;
    reader.read(file, &provider, password, updated, false, update, false, false, false);
    // The reader hands over a raw pointer, and ownership passes to the caller here.
    return std::unique_ptr<IVELBidDataProvider>(provider);
}

void addPlainEntries(const QString& file, const std::vector<std::pair<QString, QByteArray>>& entries)
{
    zip_t* archive = zip_open(qUtf8Printable(file), 0, nullptr);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        // The final 0 leaves the buffer with the caller. libzip reads it at zip_close, so
        // `entries` has to outlive that call.
        zip_source_t* source = zip_source_buffer(archive, content.constData(), content.size(), 0);
        const zip_int64_t index =
            zip_file_add(archive, qUtf8Printable(name), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        // A replaced entry would keep the encryption of the one that it replaces.
        ASSERT_EQ(zip_file_set_encryption(archive, index, ZIP_EM_NONE, nullptr), 0);
    }
    // A failed close leaves the archive open, so its error text can still be read.
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

void addPlainEntry(const QString& file, const QString& name, const QByteArray& content)
{
    addPlainEntries(file, {{name, content}});
}
