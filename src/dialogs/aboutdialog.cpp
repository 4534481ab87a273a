// CAboutDialog: name, version, OpenGL information and copyright.
#include "dialogs/aboutdialog.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/widgetmanager.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CAboutDialog"));
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/Info.png")));
    setWindowModality(Qt::ApplicationModal);
    setModal(true);
    resize(485, 233);
    setMinimumSize(440, 230);
    setMaximumSize(600, 500);

    auto* top = new QGridLayout(this);
    top->setObjectName(QStringLiteral("gridLayout_4"));
    top->setColumnStretch(1, 1);

    auto* pictures = new QGridLayout();
    pictures->setObjectName(QStringLiteral("gridLayout_2"));
    m_pLogo = new QLabel(this);
    m_pLogo->setObjectName(QStringLiteral("m_pLogo"));
    m_pLogo->setFixedSize(100, 100);
    m_pLogo->setPixmap(QPixmap(QStringLiteral(":/Icons/logo.ico")));
    m_pLogo->setScaledContents(true);
    m_pTAMRIX = new QLabel(this);
    m_pTAMRIX->setObjectName(QStringLiteral("m_pTAMRIX"));
    m_pTAMRIX->setFixedSize(100, 40);
    m_pTAMRIX->setPixmap(QPixmap(QStringLiteral(":/Icons/tamrix.png")));
    m_pTAMRIX->setScaledContents(true);
    pictures->addWidget(m_pLogo, 0, 0);
    pictures->addWidget(m_pTAMRIX, 1, 0);
    top->addLayout(pictures, 0, 0);

    auto* texts = new QGridLayout();
    texts->setObjectName(QStringLiteral("gridLayout_3"));
    auto textLabel = [this](const char* name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse);
        return label;
    };
    m_pORVELVersionT = textLabel("m_pORVELVersionT", QStringLiteral("Compatible with Nubra version"));
    m_pCompatibleT = textLabel("m_pCompatibleT", QStringLiteral("Compatible with Nubra version"));
    m_pCopyrightT = textLabel("m_pCopyrightT", QStringLiteral("Copyright \u00a9 Tamrix. All rights reserved."));
    QFont kerned = m_pCopyrightT->font();
    kerned.setKerning(true);
    m_pCopyrightT->setFont(kerned);
    // The OpenGL information runs to a long list of extensions: it wraps at
    // the dialog's width and scrolls within the room the dialog has.
    m_pCompatibleT->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_pCompatibleT->setWordWrap(true);
    m_pCompatibleT->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* information = new QScrollArea(this);
    information->setObjectName(QStringLiteral("m_pCompatibleArea"));
    information->setFrameShape(QFrame::NoFrame);
    information->setWidgetResizable(true);
    information->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    information->setWidget(m_pCompatibleT);
    information->setBackgroundRole(QPalette::Window);
    m_pCompatibleT->setBackgroundRole(QPalette::Window);
    texts->addWidget(m_pORVELVersionT, 0, 0);
    texts->addWidget(information, 1, 0);
    texts->addWidget(m_pCopyrightT, 2, 0);
    texts->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    texts->setRowStretch(1, 1);
    top->addLayout(texts, 0, 1);

    auto* buttons = new QGridLayout();
    buttons->setObjectName(QStringLiteral("gridLayout"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_pCloseB = new QPushButton(QStringLiteral("Close"), this);
    m_pCloseB->setObjectName(QStringLiteral("m_pCloseB"));
    buttons->addWidget(m_pCloseB, 0, 1);
    top->addLayout(buttons, 1, 0, 1, 2);
    QMetaObject::connectSlotsByName(this);

    FontScaling().updateFont(this, false);
    m_pORVELVersionT->setText(QStringLiteral("%1 version %2 (IO %3)")
                                  .arg(QStringLiteral("Orvel"), QCoreApplication::applicationVersion(), QStringLiteral("2.9")));
    // The OpenGL information of the active 3D view; empty without one.
    const IMainWindowBridge* window = WidgetManager()->getMainWindow();
    m_pCompatibleT->setText(window ? window->getActiveViewSystemInfo() : QString());
    // Without a view there is no information, and no room kept for it.
    if (m_pCompatibleT->text().isEmpty()) {
        information->hide();
        texts->setRowStretch(1, 0);
    } else {
        // Room for the information's first lines whole, the extensions below
        // them to scroll through.
        resize(maximumWidth(), 360);
    }
}

CAboutDialog::~CAboutDialog() = default;

void CAboutDialog::on_m_pCloseB_clicked()
{
    accept();
}
