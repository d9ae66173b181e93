#include "platform/os/AppContext.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quellon命題系統"));
    const auto context = AppContext::createForProcess(QApplication::arguments());
    AppContext::setCurrent(context.get());

    QLabel placeholder(QStringLiteral("Quellon命題系統"));
    placeholder.resize(810, 630);
    placeholder.show();
    return app.exec();
}
