#include "ProjectArchives.h"

#include "DataFolder.h"
#include "PricedUnits.h"

#include <QDir>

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
    return std::unique_ptr<IVELBidDataProvider>(provider);
}
