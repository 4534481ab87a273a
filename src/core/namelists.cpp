// Process-wide name lists that give the application one vocabulary.

#include "core/namelists.h"

// Hands out fixed name lists, icons and one category table, most of them looked up by an enum
// value or kind number. Each list is a function-local static built on the first call; some getters
// return a copy, which shares its data, and others a reference to the static itself. The icon
// getters go through iconFromTable(), which checks the index and registers the icon resources
// before it loads one. Position is the only link between a list and its enum, so a new entry has
// to take the place of its value, and parallel tables must grow together.
static void initCoreIcons()
{
    // The icons live in this static library; make sure its resources are registered.
    static const bool registered = [] {
        // Q_INIT_RESOURCE has to be used outside any namespace, so this function cannot move into
        // the anonymous one below. Without the call the linker may drop the resources of a static
        // library, and the ":/Icons" paths would then load nothing.
        Q_INIT_RESOURCE(coreicons);
        return true;
    }();
    (void)registered;
}

namespace {

// The index is checked against the number of paths before use: with two paths, 1 gives the second
// icon, while 2 or -1 gives an empty one.
QIcon iconFromTable(long long index, std::initializer_list<const char*> paths)
{
    if (index < 0 || index >= static_cast<long long>(paths.size()))
        return QIcon();
    initCoreIcons();
    return QIcon(QString::fromLatin1(paths.begin()[index]));
}

} // namespace

QStringList getDataFilterNameList()
{
    // The empty name at index 7 holds the place of the unnamed kind; without it "Time History"
    // would slide from 8 to 7.
    static const QStringList list = {
        QStringLiteral("Computational Line"), QStringLiteral("Intersecting Plane"),
        QStringLiteral("Intersecting Line"), QStringLiteral("Flux Calculator"),
        QStringLiteral("Force / Moment Distribution"), QStringLiteral("Force / Moment Integration"),
        QStringLiteral("Tabular Data"), QString(), QStringLiteral("Time History"),
    };
    return list;
}

QStringList getAnalyzeCategoryNameList()
{
    // The empty third name answers category 2, which getAnalyzeItemCategory() returns for an
    // unknown kind.
    static const QStringList list = {QStringLiteral("Table"), QStringLiteral("Plot"), QString()};
    return list;
}

QStringList getAnalyzeItemNameList()
{
    // "Force / Moment Distribution" stands at 3 and at 5, first as a table and then as a plot, so
    // a kind cannot be found from its name alone.
    static const QStringList list = {
        QStringLiteral("Custom Table"), QStringLiteral("Flux Integration"),
        QStringLiteral("Force / Moment Integration"), QStringLiteral("Force / Moment Distribution"),
        QStringLiteral("Custom 2D"), QStringLiteral("Force / Moment Distribution"),
        QStringLiteral("Time History"), QStringLiteral("Work Table"),
    };
    return list;
}

QStringList getTheme2DNameList()
{
    static const QStringList list = {
        QStringLiteral("Light"), QStringLiteral("Cerulean blue"), QStringLiteral("Dark"),
        QStringLiteral("Sand brown"), QStringLiteral("Natural color"), QStringLiteral("High contrast"),
        QStringLiteral("Icy blue"), QStringLiteral("Qt"),
    };
    return list;
}

QStringList getTheme3DNameList()
{
    static const QStringList list = {
        QStringLiteral("Qt"), QStringLiteral("Primary colors"), QStringLiteral("Digia"),
        QStringLiteral("Stone moss"), QStringLiteral("Army blue"), QStringLiteral("Retro"),
        QStringLiteral("Ebony"), QStringLiteral("Isabelle"),
    };
    return list;
}

const QStringList& getPlotXAxisNameList()
{
    static const QStringList list = {
        QStringLiteral("X Coordinate"), QStringLiteral("Y Coordinate"), QStringLiteral("Z Coordinate"),
        QStringLiteral("I Coordinate"), QStringLiteral("J Coordinate"), QStringLiteral("K Coordinate"),
    };
    return list;
}

const QStringList& getPromptQuestionList()
{
    static const QStringList list = {
        QStringLiteral("Update interaction data based on loaded items"),
        QStringLiteral("Place duplicated item inside same parent"),
        QStringLiteral("Update item data when moved"),
        QStringLiteral("Remove item from parent when moved"),
    };
    return list;
}

const QStringList& getAcceleratorTypeNameList()
{
    // Thirty names, as many as SKeyAccelerator::AcceleratorCount, in the order of the enum from 0
    // "Toggle Hover" to 29 "Focus Rotation".
    static const QStringList list = {
        QStringLiteral("Toggle Hover"), QStringLiteral("Zoom In"), QStringLiteral("Zoom Out"),
        QStringLiteral("Panning"), QStringLiteral("Rotate"), QStringLiteral("Change Axis"),
        QStringLiteral("Select On Box"), QStringLiteral("Select In Box"),
        QStringLiteral("Zoom Box (1)"), QStringLiteral("Zoom Box (2)"), QStringLiteral("Select"),
        QStringLiteral("Popup Menu"), QStringLiteral("Zoom To Fit"),
        QStringLiteral("Zoom To Selection"), QStringLiteral("Reset View"),
        QStringLiteral("Point Information"), QStringLiteral("Rotate Around Screen"),
        QStringLiteral("Rotate Screen X"), QStringLiteral("Rotate Screen Y"),
        QStringLiteral("Rotate Screen Z"), QStringLiteral("Panning Left"),
        QStringLiteral("Panning Right"), QStringLiteral("Panning Up"), QStringLiteral("Panning Down"),
        QStringLiteral("Rotate Left"), QStringLiteral("Rotate Right"), QStringLiteral("Rotate Up"),
        QStringLiteral("Rotate Down"), QStringLiteral("Measure Distance"),
        QStringLiteral("Focus Rotation"),
    };
    return list;
}

const QStringList& getFaceNameList()
{
    static const QStringList list = {
        QStringLiteral("Imin"), QStringLiteral("Imax"), QStringLiteral("Jmin"),
        QStringLiteral("Jmax"), QStringLiteral("Kmin"), QStringLiteral("Kmax"),
    };
    return list;
}

const QStringList& PhantomTypeNameList()
{
    static const QStringList list = {
        QStringLiteral("Region"), QStringLiteral("Ellipse"), QStringLiteral("Ellipsoid"),
        QStringLiteral("Cylinder"), QStringLiteral("Fan"),
    };
    return list;
}

const QStringList& getColormapNameList()
{
    // The preferences check a stored colormap against the length of this list and fall back to 17,
    // "RGB LINEAR", so that entry has to stay at 17.
    static const QStringList list = {
        QStringLiteral("NASA1"), QStringLiteral("NASA2"), QStringLiteral("HSV"),
        QStringLiteral("JET"), QStringLiteral("HOT"), QStringLiteral("RAINBOW"),
        QStringLiteral("BTY"), QStringLiteral("BTC"), QStringLiteral("ZEBRA"),
        QStringLiteral("RED"), QStringLiteral("GREEN"), QStringLiteral("BLUE"),
        QStringLiteral("GRAY"), QStringLiteral("Magma"), QStringLiteral("Inferno"),
        QStringLiteral("Plasma"), QStringLiteral("Viridis"), QStringLiteral("RGB LINEAR"),
    };
    return list;
}

QIcon getAnalyzeCategoryIcon(long long category)
{
    return iconFromTable(category, {":/Icons/table.png", ":/Icons/scatter.png"});
}

QIcon getAnalyzeItemIcon(long long kind)
{
    // Parallel to the eight names of getAnalyzeItemNameList(); kinds 2, 3 and 5 share one picture.
    return iconFromTable(kind, {":/Icons/customtable.png", ":/Icons/flux.png",
                                ":/Icons/integral.png", ":/Icons/integral.png",
                                ":/Icons/scatter.png", ":/Icons/integral.png",
                                ":/Icons/plotter.png", ":/Icons/worktable.png"});
}

QIcon getVariablePositionIcon(VariablePosition_e position)
{
    return iconFromTable(position, {":/Icons/const.png", ":/Icons/nodes.png",
                                    ":/Icons/cellcenter.png"});
}

long long getAnalyzeItemCategory(long long kind)
{
    // Kinds 4, 5 and 6 are plots and the other four tables, so kind 7, "Work Table", returns to
    // category 0. The size 8 and the range check below change together with the item names.
    static const long long categories[8] = {0, 0, 0, 0, 1, 1, 1, 0};
    if (kind < 0 || kind >= 8)
        return 2;
    return categories[kind];
}
