// CStartup: application attributes, surface format, the two run modes and the
// exception guard around them.
#include "app/startup.h"

#include "analysis/analyzeitemmanager.h"
#include "analysis/loadfilterdialogs.h"
#include "analysis/rangefilterdialog.h"
#include "app/application.h"
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "app/standardiconstyle.h"
#include "core/buildversion.h"
#include "core/heappolicy.h"
#include "core/workerthreads.h"
#include "dialogs/documentgui.h"
#include "dialogs/passphraseprompt.h"
#include "dialogs/taskprogressdialog.h"
#include "io/dataservices.h"
#include "selectables/selectablemanager.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/restartfile.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QApplication>
#include <QGLContext>
#include <QGLFormat>
#include <QOpenGLWidget>
#include <QSurfaceFormat>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

namespace {

void reportException(const char* text)
{
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Runs the part of start-up whose exceptions end the program with code 1.
template <typename Work>
int guarded(Work work)
{
    try {
        return work();
    } catch (const std::exception& error) {
        reportException(error.what());
    } catch (...) {
        reportException("unknown exception");
    }
    return 1;
}

// Whether the platform Qt would choose has somewhere to show windows; a
// platform the environment names is taken as it is.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QSurfaceFormat viewSurfaceFormat()
{
    QSurfaceFormat format(QSurfaceFormat::DeprecatedFunctions);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setOption(QSurfaceFormat::DebugContext, true);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSamples(8);
    return format;
}

// The heap reserve's pages are made present once the window's first view
// has shown its first frame: the thread that does it would otherwise take
// processor time and the kernel's lock on the mappings from the start-up,
// which faults in and maps much on its own.
void prepareReserveAfterFirstFrame(const QWidget& window)
{
    auto* view = window.findChild<QOpenGLWidget*>();
    if (!view) {
        CHeapPolicy::prepareReserve();
        return;
    }
    auto firstFrame = std::make_shared<QMetaObject::Connection>();
    *firstFrame = QObject::connect(view, &QOpenGLWidget::frameSwapped, [firstFrame] {
        QObject::disconnect(*firstFrame);
        CHeapPolicy::prepareReserve();
    });
}

} // namespace

void CStartup::installServices()
{
    installDataServices();
    installModuleFactories();
    static CDocumentGui documentGui;
    IDocumentGui::install(&documentGui);
    CTaskProgressDialog::install();
    CPassphrasePrompt::install();
    CItemPanel::installItemPanelCreator();
    CRangeFilterDialog::install();
    CLoadFilterDialogs::install();
    // A complete restart file is checked whole, its analysis items included,
    // before anything is torn down.
    CRestartFile::setAnalyzeItemBlockCheck(&CAnalyzeItemManager::checkByteArray);
    // The selectable manager installs itself as the selectable registry.
    SelectableManager();
}

void CStartup::prepareOpenGL()
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    QSurfaceFormat::setDefaultFormat(viewSurfaceFormat());
}

void CStartup::prepareProcess(bool preparePages)
{
    // Before any thread allocates: under a limit on the address space the
    // threads share a few arenas instead of reserving one each.
    CHeapPolicy::fitArenasToAddressSpace();
    // First, before Qt and the OpenGL driver allocate what the first frame needs.
    CHeapPolicy::reserveHugePages(CHeapPolicy::kDefaultReserve, preparePages);
    prepareOpenGL();
}

void CStartup::prepareApplication()
{
    // The style the user or the platform chose, with its standard icons kept.
    QApplication::setStyle(new CStandardIconStyle(QApplication::style()->objectName()));
    // Qt's pool would take every CPU of the machine, not those the process
    // may run on.
    CWorkerThreads::fitGlobalPool();
    // The one version that the title, the dialogs and every file header name.
    CBuildVersion::install();
    QFont font = QApplication::font();
    font.setPointSize(font.pointSize());
    QApplication::setFont(font);
}

int CStartup::run(int argc, char** argv, const std::function<void()>& installServices)
{
    prepareProcess(false);

    // Started where there is no display (a script on a server), the
    // program runs on the offscreen platform rather than failing to start:
    // a batch command's boxes go to the standard error, and what would show
    // a window says that it needs a display.
    if (!hasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Fontconfig reads its configuration and caches (some 7 ms) the first time
    // a font is looked up, which would be the window's first widget. It is
    // safe to call from any thread: here it runs beside the application's own
    // start, which needs no fonts.
    std::thread fontconfigStart([] { FcInit(); });
    CApplication application(argc, argv);
    fontconfigStart.join();
    prepareApplication();

    // One legacy context that lives as long as the run; no view is given it.
    QGLContext legacyContext(QGLFormat::defaultFormat());
    legacyContext.create();

    if (installServices)
        installServices();

    if (argc > 2) {
        CHeapPolicy::prepareReserve();
        // Batch commands that show the program's window make it through the
        // widget registry. Where no one can see it, it stays hidden until the
        // command has opened what it shows: a refusal then shows nothing, and
        // the platform says nothing of a window it cannot draw.
        WidgetManager()->setMainWindowFactory([]() -> QWidget* {
            auto* window = new CMainWindow(nullptr);
            const IDocumentGui* gui = DocumentGui();
            if (!gui || gui->isAttended())
                window->showInitial();
            return window;
        });
        ModuleManager()->createModules();
        ModuleManager()->initializeModules();
        CModuleInterface* module = ModuleManager()->getModule(QString::fromUtf8(argv[1]));
        if (!module) {
            std::fputs("Failed to locate the given module\n", stderr);
            std::fflush(stderr);
            return 1;
        }
        return guarded([&] { return module->startWithArguments(application, argc, argv); });
    }

    // Where no one can see the window it would wait for ever: it stays
    // hidden, a case given is opened to be checked (its refusal is said as
    // always) and not kept, and the run ends with one line.
    const IDocumentGui* gui = DocumentGui();
    const bool attended = !gui || gui->isAttended();
    CMainWindow window(nullptr);
    if (attended)
        window.showInitial();
    if (argc == 2) {
        CHeapPolicy::prepareReserve();
        window.SlotOpenSimulation(QString::fromUtf8(argv[1]));
    } else if (attended) {
        prepareReserveAfterFirstFrame(window);
    }
    if (!attended) {
        if (argc == 2 && SimulationManager()->getSimulationIdList().isEmpty())
            return 1;
        // Put away unseen: no display backup of a case no one looked at.
        SimulationManager()->discardAllSimulations();
        reportException(argc == 2 ? qPrintable(QStringLiteral("The main window needs a display to show %1")
                                                   .arg(QString::fromUtf8(argv[1])))
                                  : "The main window needs a display");
        return 1;
    }
    return guarded([] { return QApplication::exec(); });
}
