// CCustomDialog is an empty frame around a stacked widget: a caller hands it
// the widgets to show, the first one added on top.
#pragma once

#include <QDialog>

class QStackedWidget;

class CCustomDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCustomDialog(QWidget* parent);
    ~CCustomDialog() override;

    // Adds the widget as a page; the stack takes it over.
    void setWidget(QWidget* widget);

    QStackedWidget* m_pStackWidget = nullptr;
};
