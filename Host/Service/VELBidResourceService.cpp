/*
 * Keeps a temporary copy of the project's resource tables and carries single edits of it back. The
 * copy and its trigger are made by init, which must run before the other calls. An edit refills
 * the copy, sets the field there and passes through the trigger to the observer; each has its own
 * list of fields and can refuse.
 */
#include "VELBidResourceService.h"

#include "DataFolder.h"
#include "Exceptions.h"
#include "VELEditCommands.h"

bool VELTempRescourceTableObserver::afterFieldChange(const ORBField& field)
{
    QSet<QString> ownFields;
    dealOtherFields(ownFields);
    if (!ownFields.contains(field.fieldName()))
        return false;
    // The project's row is found by the id of the temporary one, so the copy has to keep the
    // project's ids.
    const ORBRecord resource = businessTable(m_service->getProjModel(), ptnResource).findByID(field.record().id());
    VELEditCommands::setValue(*m_service, resource, field.fieldName(), field.asVariant());
    return true;
}

bool VELBidResourceTempModelTrigger::afterFieldChange(const ORBField& field)
{
    QStringList listened;
    dealListenFields(listened);
    if (!listened.contains(field.fieldName()))
        return false;
    // The observer is made at the first change that is listened to, as the virtual call would not
    // reach an override from the constructor.
    if (!m_observer)
        m_observer.reset(getTableObserver());
    return m_observer->afterFieldChange(field);
}

VELTempRescourceTableObserver* VELBidResourceTempModelTrigger::getTableObserver()
{
    return new VELTempRescourceTableObserver(this, getBidService());
}

void VELBidResourceService::init()
{
    m_tempModel = ORBModel::create();
    {
        const ModeScope reshaping(m_tempModel, ModelMode::SchemaChange);
        const ORBDatabase business = m_tempModel.addDatabase(dbnBusinessDB);
        const ORBModel priced = loadPricedTemplate(Template::Project);
        for (const QString& table : {ptnResource, ptnResCompare})
            business.addTable(businessTable(priced, table).tableSchema());
    }
    dealAddFields(m_tempModel);
    m_trigger.reset(getBidResourceTempModelTrigger());
}

ORBModel VELBidResourceService::getTempModel()
{
    for (const ORBTable& table : m_tempModel[0].tables()) {
        // The same model is emptied and refilled at each call, so rows kept from an earlier call
        // are no longer valid; a table that the project lacks stays empty.
        table.clear();
        if (const ORBTable original = findBusinessTable(m_service->getProjModel(), table.fullName()))
            table.appendFrom(original);
    }
    return m_tempModel;
}

void VELBidResourceService::setResourceValue(int resourceID, const QString& name, const QVariant& value)
{
    const ORBRecord resource = businessTable(getTempModel(), ptnResource).findByID(resourceID);
    if (!resource)
        throw VELException(QStringLiteral("%1 has no row %2").arg(ptnResource).arg(resourceID));
    UpdateScope update(m_tempModel);
    const ORBField field = resource.findField(name);
    const bool isStored = field && field.fieldSchema().isData();
    if (isStored) {
        VELEditCommands::checkValue(resource, field.fieldSchema(), value);
        field.setAsVariant(value);
    }
    // An unknown or unstored field and one that the trigger refuses end in the same exception,
    // before the commit below.
    if (!isStored || !m_trigger->afterFieldChange(field))
        throw VELException(QStringLiteral("the resource summary has no field \"%1\" that can be set").arg(name));
    update.commit();
}

VELBidResourceTempModelTrigger* VELBidResourceService::getBidResourceTempModelTrigger()
{
    return new VELBidResourceTempModelTrigger(m_service);
}
