// The least that a host does to make an audit of a priced project.

#include <Exceptions.h>
#include <IKAVContextService.h>
#include <IKAVProjectReaders.h>
#include <KAVEntryPoints.h>
#include <KAVNewWizardConfig.h>
#include <VELContextService.h>
#include <Vocabulary.h>

#include <QCoreApplication>
#include <QLibrary>
#include <QScopeGuard>

#include <iostream>
#include <memory>

namespace {

class Context final : public VELContextService, public IKAVContextService
{
public:
    // The configurations are handed this object while it is still being built; its base classes
    // are complete by then, its own members are not.
    explicit Context(const QString& region) : VELContextService(DATA_DIR, region), m_configs(this) {}

    IKAVNewWizardConfigs* getNewWizardConfigs() override { return &m_configs; }
    IKAVProgressForm* getProgressForm() override { return nullptr; }

private:
    KAVNewWizardConfigs m_configs;
};

void makeAudit(const QString& priced, const QString& audit)
{
    QLibrary plugin(LIBRARY_DIR "/costaudit");
    // The functions are looked up by name at run time, and decltype takes their types from the
    // header. A library that does not load also ends in a null pointer, and errorString then tells
    // why.
    const auto init = reinterpret_cast<decltype(&initEngine)>(plugin.resolve("initEngine"));
    const auto getFacade = reinterpret_cast<decltype(&getSHYSServiceFacade)>(plugin.resolve("getSHYSServiceFacade"));
    if (!init || !getFacade)
        throw MIRException(plugin.errorString());

    init(DATA_DIR);
    const ArchiveInfo project = readArchiveInfo(priced);
    // The facade gets the context's address, so the context is declared first and outlives facade,
    // reader and writer.
    Context context(project.region);
    const std::unique_ptr<IVELServiceFacade> facade(getFacade(c_PEX5, &context, nullptr));

    const std::unique_ptr<IVELBidProjectReader> reader(facade->createBidProjectReader());
    // The cast to a reference throws when the reader is of another kind, and main reports that
    // like the other failures.
    dynamic_cast<IKAVYSBidProjectReader&>(*reader).setProjectName(project.name);
    IVELBidDataProvider* provider = nullptr;
    const auto deleteProvider = qScopeGuard([&] { delete provider; }); // ours also when the read throws
    QString password;
    bool updated = false;
    reader->read(priced, &provider, password, updated, /*backUp*/ false, /*update*/ true, /*queryPassword*/ false,
                 /*recover*/ false, /*showProgress*/ false);

    const std::unique_ptr<IVELBidProjectWriter> writer(facade->createBidProjectWriter());
    writer->write(audit, provider, reader->getBidModel(), reader->getNewFuncDataModel());
}

} // namespace

// The try block spans the whole function: exit code 2 stands for wrong usage, 1 for a failure.
int main(int argc, char** argv)
try {
    const QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: make_audit PRICED.vel5 AUDIT.kav5\n";
        return 2;
    }
    makeAudit(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    return 0;
} catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
    return 1;
}
