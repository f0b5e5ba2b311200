/*
 * Answers each QueryEvent with whether its number is even and the number as text.
 */
#include "TestPlugin.h"

void loadTestPlugin(TEF::IPlugins& plugins)
{
    TEF::subscribe<QueryEvent>(plugins, [](int number, bool& allowed, QString& message) {
        allowed = number % 2 == 0;
        message = QString::number(number);
    });
}
