// CRestartFile writes and reads the two restart files of the main window: the
// simulation restart (".srst": one simulation with its display and the camera
// of its pane) and the complete restart (".crst": analysis state, pane layout,
// the views' simulations and every pane's camera). Reading checks a file
// whole, nested blocks included, before the caller changes anything.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>

// The contents of a simulation restart file, in file order.
struct SSimulationRestart
{
    double version = 0.0;
    qint64 moduleType = -1;
    QByteArray identification;
    QByteArray display;
    QByteArray pane;
};

// The contents of a complete restart file, in file order.
struct SCompleteRestart
{
    double version = 0.0;
    QByteArray filters;
    QByteArray items;
    qint64 nextPaneIndex = 1;
    QByteArray layout;
    // The views of the 3D panes, each once, and their simulations' bytes.
    QVector<qint64> viewIds;
    QVector<QByteArray> viewBytes;
    // The camera bytes of each 3D pane and the identification of the analysis
    // item each analysis pane shows (a null array for none), in layout order.
    QVector<QByteArray> paneBytes;
    QVector<QByteArray> analysisItems;
};

class CRestartFile
{
public:
    // The version both kinds are written with; newer files are not read.
    static constexpr double Version = 1.7;

    enum ReadResult_e
    {
        READ_OK = 0,
        // A version above Version: left alone without a word.
        READ_NEWER = 1,
        // Short, damaged or inconsistent anywhere.
        READ_DAMAGED = 2
    };

    // Qt data stream, big-endian, the stream's default version.
    static QByteArray writeSimulation(const SSimulationRestart& contents);
    static QByteArray writeComplete(const SCompleteRestart& contents);

    // Reads and checks the bytes whole: every value complete, counts bounded
    // by the bytes left, nothing left over, the pane bytes a usable camera.
    // The output is filled only for READ_OK.
    static ReadResult_e readSimulation(const QByteArray& bytes, SSimulationRestart& contents);
    // As above, and besides: the layout bytes sound, the filter and analysis
    // item blocks passing their checks, every view's bytes whole, and the
    // view list, pane counts and pane-id counter fitting the layout.
    static ReadResult_e readComplete(const QByteArray& bytes, SCompleteRestart& contents);

    // Whether a view's simulation bytes are whole: a count, then per
    // simulation its module type and two byte arrays, nothing left over.
    static bool checkViewBytes(const QByteArray& bytes);
    // The structure of an analysis item block: a count, then per item its
    // kind and two byte arrays, nothing left over.
    static bool checkAnalyzeItemBlock(const QByteArray& bytes);

    // The check of the analysis item block; the analysis layer installs its
    // own, a null function puts back checkAnalyzeItemBlock.
    using BlockCheck = std::function<bool(const QByteArray&)>;
    static void setAnalyzeItemBlockCheck(BlockCheck check);

    // Writes the bytes through a save file: the old file stays unless the
    // whole new one reached the disk; false with the reason in *reason.
    static bool writeFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
    // The whole file; false when it cannot be opened or read.
    static bool readFile(const QString& path, QByteArray& bytes);

    // Judges the file from its first bytes before it is read whole: empty
    // when they open a restart file (a complete one with complete set, else
    // a simulation one) of any version; otherwise why not, in the file's
    // own terms ("the file is empty", "it is a CGNS file, not a simulation
    // restart file", "its first 8 bytes hold no restart file version").
    static QString headRefusal(const QString& path, bool complete);
    // "a simulation restart file" or "a complete restart file".
    static QString kindText(bool complete);
};
