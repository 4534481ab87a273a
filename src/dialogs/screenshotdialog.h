// CScreenshotDialog sets up a picture of the views: in image mode every save
// asks for a file, renders the entire window or the active view through the
// main window and writes it; in movie mode the save only collects the settings
// for a recorder and closes the dialog.
#pragma once

#include <QDialog>
#include <QSize>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

class CScreenshotDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CScreenshotDialog(QWidget* parent = nullptr);
    ~CScreenshotDialog() override;

    // The sizes of the two targets, "Entire Window" and "Active View"; the
    // size spin boxes show the chosen target's.
    void SetSizes(QSize entireWindow, QSize activeView);
    void IsMovie(bool movie);
    // The bit rate for the image size and playback speed, until the user
    // types one.
    void updateRecommendedBitRate();

    // Inputs.
    QStringList m_lFilterList;
    QStringList m_lSuffixList;
    QSize m_entireWindowSize{-1, -1};
    QSize m_activeViewSize{-1, -1};
    bool m_bIsMovie = false;
    // Results of the save button.
    QString m_sFileName;
    qint64 m_nFilterIndex = 0;
    QSize m_imageSize{-1, -1};
    double m_dPlaybackSpeed = 1.0;
    qint64 m_nBitRate = 0;
    qint64 m_nBackground = 0;
    bool m_bDrawAxes = true;
    bool m_bDrawAnnotations = true;
    bool m_bDrawScaling = true;
    bool m_bActiveView = true;

    // The form.
    QLabel* m_pScreenshotTargetT = nullptr;
    QComboBox* m_pScreenshotTargetCB = nullptr;
    QSpinBox* m_pImageWidthE = nullptr;
    QSpinBox* m_pImageHeightE = nullptr;
    // In movie mode, under a size of an odd side: the size the movie is
    // written at (its frames need even sides).
    QLabel* m_pMovieSizeT = nullptr;
    QLabel* m_pPlaybackSpeedT = nullptr;
    QDoubleSpinBox* m_pPlaybackSpeedE = nullptr;
    QLabel* m_pBitRateT = nullptr;
    QDoubleSpinBox* m_pBitRateE = nullptr;
    QComboBox* m_pBackgroundCB = nullptr;
    QPushButton* m_pBackgroundB = nullptr;
    QCheckBox* m_pAxesCB = nullptr;
    QCheckBox* m_pAnnotationCB = nullptr;
    QCheckBox* m_pScalingCB = nullptr;
    QPushButton* m_pSaveImageB = nullptr;
    QPushButton* m_pCloseB = nullptr;

private slots:
    void on_m_pImageWidthE_valueChanged(int value);
    void on_m_pImageHeightE_valueChanged(int value);
    void on_m_pBitRateE_valueChanged(double value);
    void on_m_pPlaybackSpeedE_valueChanged(double value);
    void on_m_pBackgroundCB_currentIndexChanged(int index);
    void on_m_pBackgroundB_clicked();
    void on_m_pSaveImageB_clicked();
    void on_m_pCloseB_clicked();
    void on_m_pScreenshotTargetCB_currentIndexChanged(int index);

private:
    void buildForm();
    QSize targetSize() const;
    // Writes the target's size into the spin boxes without the coupling.
    void showTargetSize();
    // Keeps the aspect ratio of the target when one side is typed.
    void coupleSize(bool widthChanged, int value);
    void refreshMovieSize();

    bool m_bUpdating = false;
    bool m_bBitRateEdited = false;
};
