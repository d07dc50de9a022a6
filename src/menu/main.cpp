#include "application.h"
#include "form1.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char* argv[]) {
    toolkit::choosePlatform();
    QApplication app(argc, argv);
    toolkit::setUpApplication();

    QPointer<menu::Form1> menu = new menu::Form1;
    menu->show();
    const int status = QApplication::exec();

    // Windows closed on the way out were only scheduled for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete menu;
    return status;
}
