// CScreenshotDialog: the form, the size coupling of the two spin boxes, the
// recommended bit rate and the save button.
#include "dialogs/screenshotdialog.h"

#include "core/checkedsave.h"
#include "core/filerefusal.h"
#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "dialogs/internal/dialogresources.h"
#include "io/computationtask.h"
#include "media/screenshotgeometry.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/widgetmanager.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QSpinBox>

#include <atomic>
#include <cmath>

namespace
{

// The encoder's output, refused once the stop is set: the encoder gives up
// at its next write.
class CStoppableBuffer : public QBuffer
{
public:
    // Keeps a reference to the flag, not a copy, so that a stop set during the encoding is seen at
    // the next write. The flag must outlive the buffer.
    explicit CStoppableBuffer(const std::atomic<bool>& stop) : m_stop(stop) {}

protected:
    // A result of -1 is QIODevice's sign for a failed write, which the image writer turns into a
    // failure of its own.
    qint64 writeData(const char* data, qint64 length) override
    {
        return m_stop.load() ? -1 : QBuffer::writeData(data, length);
    }

private:
    const std::atomic<bool>& m_stop;
};

// Writes the image in the format its file name's suffix names, through a
// checked save: an image already there stays whole when the write fails or
// is stopped (nothing is written once the stop is set). False with the
// reason (the encoder's or the system's; none when stopped).
bool writeImage(const QImage& image, const QString& path, QString* reason, const std::atomic<bool>& stop)
{
    // The image is encoded completely in memory first, so the target file is not touched until the
    // encoder has succeeded.
    CStoppableBuffer encoded(stop);
    encoded.open(QIODevice::WriteOnly);
    // The suffix is lowered before it is used as the format: "View.PNG" is encoded as "png".
    QImageWriter writer(&encoded, QFileInfo(path).suffix().toLower().toLatin1());
    if (!writer.write(image)) {
        // After a stop the encoder's error is only a result of the refused write, so no reason is
        // passed on.
        if (!stop.load())
            *reason = writer.errorString();
        return false;
    }
    encoded.close();
    // The stop may be set after the encoder's last write, so it is tested once more; && then keeps
    // the save from starting.
    return !stop.load() && CCheckedSave::write(path, encoded.data(), reason);
}

// The label has no parent yet; it gets one when its layout belongs to the dialog. The font is
// copied, changed and set again because font() gives no way to alter it in place.
QLabel* boldLabel(const QString& text, const char* name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// color.name() has the form #rrggbb, so pure red gives "background-color: #ff0000"; an alpha value
// is not carried over.
QString backgroundStyle(const QColor& color)
{
    return QStringLiteral("background-color: %1").arg(color.name());
}

} // namespace

// Builds the form first, which also connects the slots, so the setters that follow can already
// trigger them. The order of the steps depends on that.
CScreenshotDialog::CScreenshotDialog(QWidget* parent)
    : QDialog(parent)
{
    registerDialogResources();
    buildForm();
    {
        // Narrowing the range can change the value and signal it. With m_bUpdating unset, the bit
        // rate slot would take that for the user's edit and switch the recommendations off for
        // good, so the signals are blocked.
        const QSignalBlocker blocker(m_pBitRateE);
        m_pBitRateE->setRange(ScreenshotGeometry::dMinBitRateMbit, ScreenshotGeometry::dMaxBitRateMbit);
    }
    // The two lists belong together by index: the save handler finds the chosen filter in the
    // first and takes its suffix from the second. Change them together.
    m_lFilterList = QStringList{QStringLiteral("PNG Files (*.png)")};
    m_lSuffixList = QStringList{QStringLiteral("png")};
    m_pBackgroundB->setStyleSheet(backgroundStyle(Preferences()->getBackgroundColor(3)));
    // Matches the background choice at index 0; the colour button is shown for index 1 only.
    m_pBackgroundB->hide();
    // This already runs showTargetSize through the connected slot, before SetSizes has been
    // called; SetSizes fills the boxes again with the real sizes.
    m_pScreenshotTargetCB->setCurrentIndex(1);
    m_pScalingCB->setChecked(Preferences()->m_bShowScaling);
    m_pAxesCB->setChecked(Preferences()->m_bShowAxes);
    m_nFilterIndex = 0;
    IsMovie(false);
    const IMainWindowBridge* window = WidgetManager()->getMainWindow();
    // With the row hidden the combo box still keeps index 1, so the sizes and the picture are
    // those of the active view. Without a main window the row stays visible.
    if (window && window->getExpendedViewType() != 2) {
        m_pScreenshotTargetT->hide();
        m_pScreenshotTargetCB->hide();
    }
}

CScreenshotDialog::~CScreenshotDialog() = default;

// Creates most widgets without a parent and lets the layouts hand them to the dialog. Start values
// are set before the slots are connected at the end, so setting the bit rate to 8.0, for example,
// is not mistaken for an edit by the user.
void CScreenshotDialog::buildForm()
{
    setObjectName(QStringLiteral("CScreenshotDialog"));
    setWindowTitle(QStringLiteral("Screenshot"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/camera.png")));
    resize(359, 443);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    auto* top = new QGridLayout(this);
    top->setObjectName(QStringLiteral("gridLayout_2"));
    auto* settings = new QGridLayout();
    settings->setObjectName(QStringLiteral("gridLayout_3"));
    top->addLayout(settings, 0, 0);

    m_pScreenshotTargetT = boldLabel(QStringLiteral("Screenshot\nTarget"), "m_pScreenshotTargetT");
    m_pScreenshotTargetCB = new QComboBox();
    // The index is used by targetSize and by the save handler: 0 is the entire window, 1 the
    // active view.
    m_pScreenshotTargetCB->addItems({QStringLiteral("Entire Window"), QStringLiteral("Active View")});
    settings->addWidget(m_pScreenshotTargetT, 0, 0);
    settings->addWidget(m_pScreenshotTargetCB, 0, 1);

    auto* sizes = new QGridLayout();
    sizes->setObjectName(QStringLiteral("gridLayout_4"));
    m_pImageWidthE = new QSpinBox();
    m_pImageHeightE = new QSpinBox();
    for (QSpinBox* spin : {m_pImageWidthE, m_pImageHeightE}) {
        // Sizes set by the program are held to these limits too: a coupled height of 12000 would
        // become 10000.
        spin->setRange(1, 10000);
        spin->setSuffix(QStringLiteral("  [px]"));
    }
    auto* times = new QLabel(QStringLiteral("x"));
    times->setObjectName(QStringLiteral("label_2"));
    times->setAlignment(Qt::AlignCenter);
    sizes->addWidget(m_pImageWidthE, 0, 0);
    sizes->addWidget(times, 0, 1);
    sizes->addWidget(m_pImageHeightE, 0, 2);
    // A hint below the size boxes, hidden until refreshMovieSize has a reason to show it.
    m_pMovieSizeT = new QLabel();
    m_pMovieSizeT->setWordWrap(true);
    m_pMovieSizeT->hide();
    sizes->addWidget(m_pMovieSizeT, 1, 0, 1, 3);
    settings->addWidget(boldLabel(QStringLiteral("Image Size"), "m_pImageSizeT"), 1, 0);
    settings->addLayout(sizes, 1, 1);

    m_pPlaybackSpeedT = boldLabel(QStringLiteral("Playback Speed"), "m_pPlaybackSpeedT");
    m_pPlaybackSpeedE = new QDoubleSpinBox();
    m_pPlaybackSpeedE->setDecimals(2);
    m_pPlaybackSpeedE->setRange(0.01, 2.0);
    m_pPlaybackSpeedE->setSingleStep(0.25);
    m_pPlaybackSpeedE->setValue(1.0);
    settings->addWidget(m_pPlaybackSpeedT, 2, 0);
    settings->addWidget(m_pPlaybackSpeedE, 2, 1);

    m_pBitRateT = boldLabel(QStringLiteral("Bit Rate"), "m_pBitRateT");
    m_pBitRateE = new QDoubleSpinBox();
    m_pBitRateE->setDecimals(3);
    m_pBitRateE->setRange(0.001, 250.0);
    m_pBitRateE->setSingleStep(0.5);
    m_pBitRateE->setValue(8.0);
    m_pBitRateE->setSuffix(QStringLiteral("  [Mbit/s]"));
    m_pBitRateE->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    settings->addWidget(m_pBitRateT, 3, 0);
    settings->addWidget(m_pBitRateE, 3, 1);

    auto* background = new QHBoxLayout();
    background->setObjectName(QStringLiteral("horizontalLayout_3"));
    m_pBackgroundCB = new QComboBox();
    m_pBackgroundCB->addItems({QStringLiteral("Displayed"), QStringLiteral("Custom"), QStringLiteral("Transparent")});
    m_pBackgroundB = new QPushButton();
    m_pBackgroundB->setFixedSize(28, 28);
    background->addWidget(m_pBackgroundCB);
    background->addWidget(m_pBackgroundB);
    background->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    settings->addWidget(boldLabel(QStringLiteral("Background\nColor"), "m_pBackgroundT"), 4, 0);
    settings->addLayout(background, 4, 1);

    auto* checks = new QGridLayout();
    checks->setObjectName(QStringLiteral("gridLayout_5"));
    m_pAxesCB = new QCheckBox(QStringLiteral("Draw Axes"));
    m_pAnnotationCB = new QCheckBox(QStringLiteral("Draw Annotations"));
    m_pScalingCB = new QCheckBox(QStringLiteral("Draw Scaling"));
    for (QCheckBox* box : {m_pAxesCB, m_pAnnotationCB, m_pScalingCB})
        box->setChecked(true);
    checks->addWidget(m_pAxesCB, 0, 0);
    checks->addWidget(m_pAnnotationCB, 0, 1);
    checks->addWidget(m_pScalingCB, 1, 0);
    auto* save = new QGridLayout();
    save->setObjectName(QStringLiteral("gridLayout_6"));
    save->addItem(new QSpacerItem(20, 30, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 1);
    save->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_pSaveImageB = new QPushButton(QIcon(QStringLiteral(":/Icons/camera.png")), QStringLiteral("Save Image"));
    save->addWidget(m_pSaveImageB, 1, 1);
    save->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    checks->addLayout(save, 2, 0, 1, 2);
    settings->addLayout(checks, 5, 0, 1, 2);

    auto* buttons = new QGridLayout();
    buttons->setObjectName(QStringLiteral("gridLayout"));
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_pCloseB = new QPushButton(QStringLiteral("Close"));
    buttons->addWidget(m_pCloseB, 1, 1);
    top->addLayout(buttons, 1, 0);

    // These names are what connectSlotsByName looks for. A widget with a slot has to be listed
    // here under exactly the name in that slot, or the slot is never called.
    const QVector<QPair<QObject*, const char*>> named = {
        {m_pScreenshotTargetCB, "m_pScreenshotTargetCB"}, {m_pImageWidthE, "m_pImageWidthE"},
        {m_pImageHeightE, "m_pImageHeightE"},             {m_pPlaybackSpeedE, "m_pPlaybackSpeedE"},
        {m_pBitRateE, "m_pBitRateE"},                     {m_pBackgroundCB, "m_pBackgroundCB"},
        {m_pBackgroundB, "m_pBackgroundB"},               {m_pAxesCB, "m_pAxesCB"},
        {m_pAnnotationCB, "m_pAnnotationCB"},             {m_pScalingCB, "m_pScalingCB"},
        {m_pSaveImageB, "m_pSaveImageB"},                 {m_pCloseB, "m_pCloseB"},
        {m_pMovieSizeT, "m_pMovieSizeT"}};
    for (const auto& entry : named)
        entry.first->setObjectName(QLatin1String(entry.second));
    // Has to stay last: by now all layouts hang on the dialog, so the widgets are its children and
    // can be found, and all of them are named.
    QMetaObject::connectSlotsByName(this);
}

// The reference size, taken from SetSizes and not from the spin boxes; coupleSize takes its
// proportions from it.
QSize CScreenshotDialog::targetSize() const
{
    return m_pScreenshotTargetCB->currentIndex() == 0 ? m_entireWindowSize : m_activeViewSize;
}

// Puts the target's own size into both boxes. m_bUpdating keeps coupleSize out: otherwise setting
// the width would rescale the height, and setting the height would then rescale the width just
// set. The bit rate is brought up to date once, after both sides are in place.
void CScreenshotDialog::showTargetSize()
{
    const QSize size = targetSize();
    m_bUpdating = true;
    m_pImageWidthE->setValue(size.width());
    m_pImageHeightE->setValue(size.height());
    m_bUpdating = false;
    updateRecommendedBitRate();
}

void CScreenshotDialog::SetSizes(QSize entireWindow, QSize activeView)
{
    m_entireWindowSize = entireWindow;
    m_activeViewSize = activeView;
    showTargetSize();
}

// Switches the one form between its two uses. The playback speed and bit rate rows appear for a
// movie only, and the save handler later looks at m_bIsMovie to decide whether to accept or to
// make the image itself.
void CScreenshotDialog::IsMovie(bool movie)
{
    m_bIsMovie = movie;
    m_pSaveImageB->setText(movie ? QStringLiteral("Save Movie") : QStringLiteral("Save Image"));
    m_pSaveImageB->setIcon(QIcon(movie ? QStringLiteral(":/Icons/video.png") : QStringLiteral(":/Icons/camera.png")));
    for (QWidget* widget : {static_cast<QWidget*>(m_pPlaybackSpeedE), static_cast<QWidget*>(m_pPlaybackSpeedT),
                            static_cast<QWidget*>(m_pBitRateE), static_cast<QWidget*>(m_pBitRateT)})
        widget->setVisible(movie);
    // The mode change itself sends no value signal, so the rate and the size hint are refreshed by
    // hand.
    updateRecommendedBitRate();
    refreshMovieSize();
}

// For a movie of 641 x 480 the hint names 640 x 480, as 641 - 641 % 2 = 640; at 640 x 480 it is
// hidden. The non-breaking spaces keep the size together when the label wraps.
void CScreenshotDialog::refreshMovieSize()
{
    const int width = m_pImageWidthE->value(), height = m_pImageHeightE->value();
    const bool odd = m_bIsMovie && (width % 2 != 0 || height % 2 != 0);
    // Every recorder rounds each side down to an even number.
    if (odd)
        m_pMovieSizeT->setText(QStringLiteral("The movie is written at %1\u00a0x\u00a0%2\u00a0[px]: its frames need even "
                                              "sizes.")
                                   .arg(width - width % 2)
                                   .arg(height - height % 2));
    m_pMovieSizeT->setVisible(odd);
}

// Proposes a bit rate until the user has set one. m_bUpdating is a plain flag, not a counter, and
// is false on return, so callers must have finished their own guarded changes before calling this.
void CScreenshotDialog::updateRecommendedBitRate()
{
    if (m_bBitRateEdited)
        return;
    const QScreen* screen = this->screen();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    // The entered size is scaled to device pixels: at a ratio of 1.5, 1000 x 800 becomes 1500 x
    // 1200, and 1,800,000 pixels go into the recommendation. Without a screen the ratio is 1.
    const qint64 width = qRound64(m_pImageWidthE->value() * ratio);
    const qint64 height = qRound64(m_pImageHeightE->value() * ratio);
    const double rate =
        ScreenshotGeometry::recommendedBitRateMbit(width * height, m_pPlaybackSpeedE->value() * 24.0);
    m_bUpdating = true;
    // Under the flag, the bit rate slot does not count this change as an edit.
    m_pBitRateE->setValue(rate);
    m_bUpdating = false;
}

// Keeps the target's proportions when one side is edited. The other side is computed from the
// target size, not from the value in its box, so rounding errors do not add up over repeated
// edits. The flag stops the change made here from coming back through the other box's slot.
void CScreenshotDialog::coupleSize(bool widthChanged, int value)
{
    if (m_bUpdating)
        return;
    const QSize target = targetSize();
    const double ratio =
        ScreenshotGeometry::computeCaptureRatio(value, widthChanged ? target.width() : target.height());
    // With no usable ratio, the other side and the bit rate stay as they are.
    if (!ScreenshotGeometry::isUsableRatio(ratio))
        return;
    m_bUpdating = true;
    // Adding 0.5 before floor rounds to the nearest pixel. For a target of 1600 x 900 and a ratio
    // of 0.5, a changed width gives floor(450.5) = 450 as the height.
    if (widthChanged)
        m_pImageHeightE->setValue(int(std::floor(target.height() * ratio + 0.5)));
    else
        m_pImageWidthE->setValue(int(std::floor(target.width() * ratio + 0.5)));
    m_bUpdating = false;
    updateRecommendedBitRate();
}

void CScreenshotDialog::on_m_pImageWidthE_valueChanged(int value)
{
    coupleSize(true, value);
    // Comes after the coupling, because the hint needs both final sides. It is not guarded by
    // m_bUpdating, so sizes set by showTargetSize refresh it as well.
    refreshMovieSize();
}

void CScreenshotDialog::on_m_pImageHeightE_valueChanged(int value)
{
    coupleSize(false, value);
    refreshMovieSize();
}

// A change outside m_bUpdating is the user's own. From then on updateRecommendedBitRate returns at
// once, and new sizes or speeds no longer overwrite the rate.
void CScreenshotDialog::on_m_pBitRateE_valueChanged(double)
{
    if (!m_bUpdating)
        m_bBitRateEdited = true;
}

// The speed is one of the inputs of the recommendation: 0.5 passes 12.0 to it, 2.0 passes 48.0.
void CScreenshotDialog::on_m_pPlaybackSpeedE_valueChanged(double)
{
    updateRecommendedBitRate();
}

void CScreenshotDialog::on_m_pBackgroundCB_currentIndexChanged(int index)
{
    // Index 1 is "Custom", the one choice that needs a colour.
    m_pBackgroundB->setVisible(index == 1);
}

// The colour goes straight into the preferences and is saved there, so it remains even if the
// dialog is closed without a picture. A cancelled colour dialog returns an invalid colour and
// changes nothing.
void CScreenshotDialog::on_m_pBackgroundB_clicked()
{
    const QColor color = QColorDialog::getColor(Preferences()->getBackgroundColor(3), nullptr, QString(),
                                                QColorDialog::DontUseNativeDialog);
    if (!color.isValid())
        return;
    Preferences()->setBackgroundColor(3, color);
    Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    m_pBackgroundB->setStyleSheet(backgroundStyle(color));
}

// Asks for the file, then copies the form into the result fields. A movie ends here with accept(),
// leaving the recording to the caller. An image is rendered, encoded and written at once, and the
// dialog stays open afterwards, both on success and on failure.
void CScreenshotDialog::on_m_pSaveImageB_clicked()
{
    {
        // The chooser goes before the image is made: its folder's model
        // would go on reading the folder in the events handled meanwhile.
        QFileDialog dialog(nullptr, QStringLiteral("Choose file name"), QString());
        dialog.setNameFilters(m_lFilterList);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.setModal(true);
        // The format's suffix is added to the name before a file already
        // there is asked about: the question is about the file written.
        m_sFileName = CFileBrowser::execSaveDialog(dialog, [this](const QString& chosen, const QString& filter) {
            // With the PNG filter, "shot" becomes "shot.png" while "shot.png" stays as it is. A
            // filter not in the list gives index -1, an empty suffix and an unchanged name.
            const int index = m_lFilterList.indexOf(filter);
            const QString suffix = index >= 0 && index < m_lSuffixList.size() ? m_lSuffixList.at(index) : QString();
            if (!suffix.isEmpty() && !chosen.endsWith(QStringLiteral(".%1").arg(suffix)))
                return QStringLiteral("%1.%2").arg(chosen, suffix);
            return chosen;
        });
        if (m_sFileName.isEmpty())
            return;
        // Read inside the block, as the file dialog is destroyed at its end.
        m_nFilterIndex = m_lFilterList.indexOf(dialog.selectedNameFilter());
    }

    m_imageSize = QSize(m_pImageWidthE->value(), m_pImageHeightE->value());
    m_dPlaybackSpeed = m_pPlaybackSpeedE->value();
    // From Mbit/s to bit/s: 8.0 becomes 8000000.
    m_nBitRate = qint64(m_pBitRateE->value() * 1000000.0);
    m_nBackground = m_pBackgroundCB->currentIndex();
    m_bDrawAxes = m_pAxesCB->isChecked();
    m_bDrawAnnotations = m_pAnnotationCB->isChecked();
    m_bDrawScaling = m_pScalingCB->isChecked();
    m_bActiveView = m_pScreenshotTargetCB->currentIndex() == 1;
    if (m_bIsMovie) {
        accept();
        return;
    }

    const IMainWindowBridge* window = WidgetManager()->getMainWindow();
    // Each override cursor is stacked by Qt and needs its own restore, so no return may come
    // between this line and restoreOverrideCursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    // A large image renders in tiles, the window painted between them (a
    // view of 4,000 pixels drawn in one took half a second); what the user
    // does meanwhile waits for the picture, which shows the scene as it was
    // asked for.
    const auto turn = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // Without a main window the image is null, which skips the saving and ends in the general
    // warning below.
    const QImage image = window ? window->saveScreenshotToImage(m_imageSize.width(), m_imageSize.height(),
                                                                m_nBackground, m_bDrawAxes, m_bDrawAnnotations,
                                                                m_bDrawScaling, m_bActiveView, turn)
                                : QImage();
    QApplication::restoreOverrideCursor();
    QString reason;
    if (!image.isNull()) {
        // The encoding of a large image takes a while: it runs on the pool,
        // the window turning, under a busy window whose Cancel leaves the
        // file as it was.
        const CComputationTask::CScope scope(QStringLiteral("Saving the screenshot"));
        const QString path = m_sFileName;
        // Captures locals by reference, so the task must be done with them before this block is
        // left. The reason it fills in is read after the block.
        const auto write = [&image, &path, &reason](const std::atomic<bool>& stop) {
            return writeImage(image, path, &reason, stop);
        };
        // Success returns without a message, and so does a stop by the user below; what is left is
        // a real failure.
        if (CComputationTask::run(write))
            return;
        if (CComputationTask::CScope::stopped())
            return;
    }
    // The general text serves a null image, where no reason exists; a failed write has its file
    // and reason worked into it.
    QString text = QStringLiteral("Could not save the screenshot.\nCheck that a view is open and that the image size "
                                  "is not too large.");
    // A write that failed says which file and why.
    if (!reason.isEmpty())
        text = CFileRefusal::describe(text, m_sFileName, reason);
    QMessageBox::warning(this, QStringLiteral("Save Image"), text, QMessageBox::Ok);
}

void CScreenshotDialog::on_m_pCloseB_clicked()
{
    reject();
}

void CScreenshotDialog::on_m_pScreenshotTargetCB_currentIndexChanged(int)
{
    // Sizes typed for the former target are replaced by the new target's own size.
    showTargetSize();
}
