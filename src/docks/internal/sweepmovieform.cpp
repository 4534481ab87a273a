// The shared "Movie Recording" section of the sweep docks.
#include "docks/internal/sweepmovieform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

// Builds the whole section under one container widget and returns pointers to its parts, which
// Qt's parent chain owns. Two local helpers create the repeated pieces, the flat icon buttons and
// the titled spin boxes, and the rest is placed by hand in a grid four columns wide. Nothing is
// connected here; the caller attaches its handlers to the returned widgets.
SSweepMovieForm buildSweepMovieForm(QWidget* parent, const QString& scopeTip, const QString& loopTip)
{
    const auto named = [](QWidget* widget, const char* name) { widget->setObjectName(QString::fromLatin1(name)); };
    SSweepMovieForm form;
    form.section = new QWidget(parent);
    named(form.section, "m_pMovieRecordingGB");
    auto* grid = new QGridLayout(form.section);
    grid->setObjectName(QStringLiteral("m_pMovieRecordingGL"));
    grid->setContentsMargins(0, 0, 0, 0);
    // Made without a parent; addLayout below hands it to the grid, which owns it from then on.
    auto* transport = new QHBoxLayout();
    transport->setObjectName(QStringLiteral("m_pAnimTransportHL"));
    form.title = new QLabel(QStringLiteral("Movie Recording"), form.section);
    named(form.title, "m_pMovieRecordingT");
    form.title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    transport->addWidget(form.title);
    // Each call also appends its button to the transport row, so the order of the calls is the
    // order from left to right.
    const auto button = [&](const char* name, const char* icon, const char* tip) {
        auto* b = new QPushButton(form.section);
        named(b, name);
        b->setFlat(true);
        b->setFixedSize(30, 30);
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setIconSize(QSize(30, 30));
        b->setToolTip(QString::fromLatin1(tip));
        transport->addWidget(b);
        return b;
    };
    form.back = button("m_pAnimBackB", ":/Icons/media_previous.png", "Step section backward by Frame Skip ticks.");
    form.pause = button("m_pAnimPauseB", ":/Icons/media_pause.png", "Pause the live section animation.");
    form.record = button("m_pAnimRecordB", ":/Icons/record.png", "Record animated section to a movie file.");
    form.play = button("m_pAnimPlayB", ":/Icons/media_play.png", "Play the live section animation preview.");
    form.forward = button("m_pAnimForwardB", ":/Icons/media_forward.png", "Step section forward by Frame Skip ticks.");
    // Takes up the spare width, so the title and buttons stay together at the left.
    transport->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(transport, 0, 0, 1, 4);

    // Title and box come in as references to pointers, so the call fills the form's fields
    // directly. Both get the same tooltip.
    const auto spin = [&](QLabel*& title, const char* titleName, const char* text, QSpinBox*& box,
                          const char* boxName, int low, int high, int value, const QString& tip) {
        title = new QLabel(QString::fromLatin1(text), form.section);
        named(title, titleName);
        box = new QSpinBox(form.section);
        named(box, boxName);
        // The range must come before the value: a new QSpinBox ends at 99, so the 200 set for
        // Frames would be cut to 99 if it came first.
        box->setRange(low, high);
        box->setValue(value);
        title->setToolTip(tip);
        box->setToolTip(tip);
    };
    spin(form.skipTitle, "m_pAnimRecSkipT", "Frame Skip", form.skip, "m_pAnimRecSkipSB", 1, 10000, 1,
         QStringLiteral("Number of animation ticks advanced between captured video frames. Larger = faster motion "
                        "in the recording."));
    spin(form.framesTitle, "m_pAnimRecFramesT", "Frames", form.frames, "m_pAnimRecFramesSB", 2, 100000, 200,
         QStringLiteral("Total number of video frames to record."));
    grid->addWidget(form.skipTitle, 1, 0);
    grid->addWidget(form.skip, 1, 1);
    grid->addWidget(form.framesTitle, 1, 2);
    grid->addWidget(form.frames, 1, 3);

    form.scopeTitle = new QLabel(QStringLiteral("Scope"), form.section);
    named(form.scopeTitle, "m_pAnimRecScopeT");
    form.scopeTitle->setToolTip(QStringLiteral("Which surfaces the transport buttons and recording act on."));
    form.scope = new QComboBox(form.section);
    named(form.scope, "m_pAnimRecScopeCB");
    // Index 1 must stay the entry for all surfaces, as CSweepTransport::isAllScope tests for it.
    // The first entry is current at the start.
    form.scope->addItems({QStringLiteral("This surface only"), QStringLiteral("All animating surfaces")});
    form.scope->setToolTip(scopeTip);
    grid->addWidget(form.scopeTitle, 2, 0);
    grid->addWidget(form.scope, 2, 1, 1, 3);
    form.loop = new QCheckBox(QStringLiteral("Seamless Loop (one full sweep)"), form.section);
    named(form.loop, "m_pAnimRecLoopCB");
    form.loop->setToolTip(loopTip);
    grid->addWidget(form.loop, 3, 0, 1, 4);
    return form;
}
