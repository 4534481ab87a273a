// CClearButton: the clear button made at the edit's first text.
#include "dialogs/clearbutton.h"

#include <QLineEdit>

#include <memory>

void CClearButton::enableWithText(QLineEdit* edit)
{
    if (!edit->text().isEmpty()) {
        edit->setClearButtonEnabled(true);
        return;
    }
    // Made inside the change, the button shows with the text as it does for
    // an edit that had it from the start.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, connection](const QString& text) {
        if (text.isEmpty())
            return;
        QObject::disconnect(*connection);
        edit->setClearButtonEnabled(true);
    });
}
