/*
 * Runs work on one model so that an outermost run either reaches its commit or leaves by an
 * exception before it. execute passes through runWhole and brackets the work with setBeforeExecute
 * and setAfterExecute, which keep a stack of open commands. The product line's hooks fire only for
 * the command at the bottom of that stack. A failure in nested work is remembered, so the
 * outermost run fails too, even if the work in between caught the exception.
 */
#include "VELService.h"

#include "Exceptions.h"
#include "SubmittedAmountWatch.h"

#include <QScopedValueRollback>

#include <optional>

VELService::VELService(IVELServiceFacade* facade, IVELContextService* context, IMIRService* /*owner*/,
                       const PluginFacadeList* pluginFacades)
    : m_facade(facade), m_context(context)
{
    for (IMIRServicePluginFacade* plugin : copyOf(pluginFacades))
        plugin->loadPlugins(m_plugins);
}

VELService::~VELService() = default;

void VELService::open(const ORBModel& model)
{
    if (m_model || !model)
        throw VELException(QStringLiteral("a service opens one model, once"));
    // Set before the hook runs, so that doAfterOpenModel can already use model().
    m_model = model;
    doAfterOpenModel();
}

void VELService::execute(const QString& name, const std::function<void()>& work)
{
    runWhole([&] {
        setBeforeExecute(name);
        work();
        setAfterExecute(name);
    });
}

void VELService::runWhole(const std::function<void()>& work)
{
    m_isRunning ? runNested(work) : runOutermost(work);
}

/// It is not rolled back alone, since the hooks could not be told which of the rows they have seen deleted are back.
void VELService::runNested(const std::function<void()>& work)
{
    try {
        work();
    } catch (...) {
        m_nestedFailure = std::current_exception();
        throw;
    }
}

void VELService::runOutermost(const std::function<void()>& work)
{
    const QScopedValueRollback running(m_isRunning, true);
    const int logged = m_log.names.size();
    try {
        // Both are decided before the work starts: without a model there is neither transaction
        // nor watch, even if the work itself opens one.
        std::optional<TransactionScope> transaction;
        std::optional<SubmittedAmountWatch> watch;
        if (m_model)
            transaction.emplace(m_model);
        if (m_model && m_needsHooks)
            watch.emplace(m_model);

        work();
        // The work may have swallowed a nested exception; without this check its half-done changes
        // would be committed.
        throwIfNestedWorkFailed();
        if (!m_openCommands.isEmpty())
            throw VELException(QStringLiteral("the command \"%1\" was never ended").arg(m_openCommands.last()));
        if (watch)
            watch->throwIfAnyIsGone();
        if (transaction)
            transaction->commit();
    } catch (...) {
        // Drops only the names of this run: with 3 logged before it and 5 now, the first 3 stay.
        m_log.names = m_log.names.mid(0, logged);
        // The watch and the transaction scope are already destroyed here, while m_isRunning is
        // still true.
        abandonCommands();
        throw;
    }
}

void VELService::setBeforeExecute(const QString& name)
{
    if (!m_isRunning)
        throw VELException(QStringLiteral("the command \"%1\" could not be undone if it failed").arg(name));
    throwIfNestedWorkFailed();
    if (m_log.enabled)
        m_log.names.append(name);
    m_openCommands.append(name);
    if (m_needsHooks && m_openCommands.size() == 1)
        doBeforeExecute(name);
}

void VELService::setAfterExecute(const QString& name)
{
    throwIfNestedWorkFailed();
    // Commands end in the reverse of the order they began: with A and then B open, ending A
    // throws.
    if (m_openCommands.isEmpty() || m_openCommands.last() != name)
        throw VELException(QStringLiteral("the command \"%1\" is not the one that is running").arg(name));
    // The name is removed only after the hook, so a command begun inside the hook counts as nested
    // and fires no hook of its own.
    if (m_needsHooks && m_openCommands.size() == 1)
        doAfterExecute(name);
    m_openCommands.removeLast();
}

void VELService::throwIfNestedWorkFailed() const
{
    if (m_nestedFailure)
        std::rethrow_exception(m_nestedFailure);
}

/// Switching the hooks off makes a product line drop what it holds of the command, without acting on it.
void VELService::abandonCommands()
{
    const QStringList open = std::exchange(m_openCommands, {});
    m_nestedFailure = nullptr;
    // Without a model it holds nothing, and only the command's end makes it idle.
    if (m_needsHooks && !m_model && !open.isEmpty())
        doAfterExecute(open.first());
    if (m_needsHooks) {
        setNeedBeforeAndAfterExec(false);
        setNeedBeforeAndAfterExec(true);
    }
}
