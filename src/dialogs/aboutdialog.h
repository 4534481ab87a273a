// CAboutDialog shows the program's name and build version, the OpenGL system
// information of the active 3D view and the copyright notice.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class CAboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget* parent);
    ~CAboutDialog() override;

    QLabel* m_pLogo = nullptr;
    QLabel* m_pTAMRIX = nullptr;
    QLabel* m_pORVELVersionT = nullptr;
    QLabel* m_pCompatibleT = nullptr;
    QLabel* m_pCopyrightT = nullptr;
    QPushButton* m_pCloseB = nullptr;

private slots:
    void on_m_pCloseB_clicked();
};
