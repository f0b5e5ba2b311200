#pragma once

#include "IMIRServicePluginFacade.h"
#include "IVELService.h"

class IVELContextService;
class IVELServiceFacade;

/// The root of every bid and unit service: its plug-ins, and the runner of its commands. All that the constructor is
/// given is borrowed, and `owner` and the list may be null.
class VELService : public virtual IVELService
{
public:
    VELService(IVELServiceFacade* facade, IVELContextService* context, IMIRService* owner,
               const PluginFacadeList* pluginFacades);
    ~VELService() override;
    Q_DISABLE_COPY_MOVE(VELService)

    TEF::IPlugins* plugins() override { return &m_plugins; }
    IVELMultiCommandLog* getCommandLog() override { return &m_log; }
    IVELServiceFacade* getFacade() const { return m_facade; }
    IVELContextService* getContextService() const { return m_context; }

    void runWhole(const std::function<void()>& work) override;
    void execute(const QString& name, const std::function<void()>& work) override;
    void setBeforeExecute(const QString& name) override;
    void setAfterExecute(const QString& name) override;
    void setNeedBeforeAndAfterExec(bool need) override { m_needsHooks = need; }

protected:
    const ORBModel& model() const { return m_model; }
    /// A service keeps its first model for life; a second one throws.
    void open(const ORBModel& model);

    // The hooks of a product line. The host itself has nothing to do in them.
    virtual void doAfterOpenModel() {}
    virtual void doBeforeExecute(const QString& /*name*/) {}
    virtual void doAfterExecute(const QString& /*name*/) {}

private:
    struct CommandLog final : IVELMultiCommandLog
    {
        void setEnabled(bool enable) override { enabled = enable; }
        bool isEnabled() const override { return enabled; }
        QStringList commands() const override { return names; }

        bool enabled = true;
        QStringList names;
    };

    void runNested(const std::function<void()>& work);
    void runOutermost(const std::function<void()>& work);
    void throwIfNestedWorkFailed() const;
    void abandonCommands();

    IVELServiceFacade* m_facade;
    IVELContextService* m_context;
    TEF::Plugins m_plugins;
    CommandLog m_log;
    ORBModel m_model;
    bool m_needsHooks = false;
    bool m_isRunning = false;
    std::exception_ptr m_nestedFailure;
    /// From the outermost to the innermost.
    QStringList m_openCommands;
};
