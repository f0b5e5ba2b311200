#pragma once

#include "IMIRServicePluginFacade.h"
#include "IVELProjectReader.h"
#include "VELProjectWriter.h"

// The wizards and the import dialog belong to a program with windows. This host has none of them, so pointers to
// these are always null.
class IDVUIFacade;
class IVELClassificationConfig;
class IVELCoreUIFacade;
class IVELImportBidDataService;
class IVELWizardService;

class IDVBidService;
class IMIRService;
class IVELBidService;
class IVELJobService;

/// Hears what the user does.
class IMIRUserActivityLogger
{
public:
    virtual ~IMIRUserActivityLogger() = default;

    virtual void logAction(int kind, const QString& module, const QString& action, const QString& detail) = 0;
};

/// The factory of everything that the host obtains from a product line. Each call makes a new object, which the caller
/// owns and deletes before the facade. Called from one thread at a time.
class IVELServiceFacade
{
public:
    virtual ~IVELServiceFacade() = default;

    virtual IVELWizardService* createNewBidWizardService(const PluginFacadeList* pluginFacades) = 0;
    virtual IVELWizardService* createNewJobWizardService(const PluginFacadeList* pluginFacades) = 0;
    /// `bidNode` is empty and `owner` null for a single unit.
    virtual IVELJobService* createJobService(ORBRecord bidNode, IMIRService* owner) = 0;
    virtual IVELJobProjectReader* createJobProjectReader() = 0;
    virtual IVELJobProjectWriter* createJobProjectWriter() = 0;
    virtual IVELBidService* createBidService() = 0;
    virtual IVELBidProjectReader* createBidProjectReader() = 0;
    virtual IVELBidProjectWriter* createBidProjectWriter() = 0;
    /// The arguments are those of VELJobDataProvider.
    virtual IVELJobDataProvider* createJobDataProvider(const QString& workPath, bool readOnly, int nodeID) = 0;
    virtual IVELBidDataProvider* createBidDataProvider() = 0;
    virtual IVELImportBidDataService* createImportBidDataServcie(IVELBidService* service, IVELBidDataProvider* provider,
                                                                 IVELCoreUIFacade* ui, IVELClassificationConfig* config,
                                                                 int kind) = 0;
    /// Tells the logger, when there is one.
    virtual void logAction(int kind, const QString& module, const QString& action, const QString& detail) = 0;
    /// The logger is borrowed, and may be null.
    virtual void setUserActivityLogger(IMIRUserActivityLogger* logger) = 0;
};

/// A facade's second face, which yields the host's own objects whatever the product line.
class IDVServiceFacade
{
public:
    virtual ~IDVServiceFacade() = default;

    virtual IVELJobDataProvider* dvCreateJobDataProvider(const QString& workPath, bool readOnly, int nodeID) = 0;
    /// Reads a single unit with the host's own reader and upgrade. The caller owns the provider.
    virtual void dvHandleTemplateUpdate(const QString& file, IVELJobDataProvider** provider, ORBModel& unit,
                                        ORBModel& funcData) = 0;
    virtual IVELJobService* dvCreateJobService(ORBRecord bidNode, IMIRService* owner) = 0;
    virtual IVELBidService* dvCreateBidService() = 0;
    virtual IVELImportBidDataService* dvCreateImportBidDataServcie(IDVBidService* service,
                                                                   IVELBidDataProvider* provider, IDVUIFacade* ui,
                                                                   IVELClassificationConfig* config, int kind) = 0;
};
