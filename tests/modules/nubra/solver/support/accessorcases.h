// Every typed accessor of the Nubra solver settings as one row: the key it
// binds, the value its getter reads from an empty pack, the default its
// setter passes (a value equal to it is not stored), and a value that is
// stored. The rows run in both start-up states, the batch state (option
// lists as built) and the window state (after the Nubra module pruned its
// value lists): only the defaults taken from the lists may differ.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/solver/solver.h"

#include <QMetaType>
#include <QPointF>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QVector>

#include <functional>

// The values are held as variants, so that one checkRow() can serve accessors of every value type.
// The type inside a variant matters as much as its value: rawValue() picks the table by it.
struct SAccessorCase
{
    // The key in the prepared pack, whose output file, scope entry and log
    // file all have the id 0.
    QString key;
    // What the getter returns while nothing is stored under the key.
    QVariant readDefault;
    // The value the setter treats as not worth storing. It differs from readDefault only for the
    // output name.
    QVariant writtenDefault;
    // Must differ from writtenDefault, otherwise the setter would store nothing and checkRow()
    // would see unchanged bytes.
    QVariant stored;
    std::function<QVariant(const CSolver&)> get;
    // Unpacks the variant to the type of the accessor, so the variant must hold exactly that type.
    std::function<void(CSolver&, const QVariant&)> set;
};
// Needed for addColumn() and QFETCH to carry the struct. The macro has to stand outside the
// namespace below.
Q_DECLARE_METATYPE(SAccessorCase)

// An option whose value list the test edits: the shared list, the list the
// test puts in its place, and the option's accessors.
struct SEditedListCase
{
    // Points at the shared list itself and doesn't own it; checkEditedList() writes through this
    // pointer and puts the old content back.
    const QVector<int>* list = nullptr;
    QVector<int> edited;
    qint64 (CSolver::*get)() const = nullptr;
    void (CSolver::*set)(qint64) = nullptr;
    // The default under the edited list. It must differ from the default under the original list,
    // because the check stores the old default and expects it to be kept.
    long long expected = 0;
};
Q_DECLARE_METATYPE(SEditedListCase)

namespace accessorcases {

using OptionGetter = qint64 (CSolver::*)() const;
using OptionSetter = void (CSolver::*)(qint64);

// A value in full, so that two values compare by what they hold and a
// mismatch reads plainly.
inline QString describe(const QVariant& value)
{
    // 17 significant digits tell any two different doubles apart, so comparing the texts is as
    // strict as comparing the numbers.
    const auto number = [](double x) { return QString::number(x, 'g', 17); };
    // The ids of custom types are handed out at run time and can't be case labels. They are
    // compared with if first, and the built-in types follow in the switch.
    const int type = value.userType();
    if (type == qMetaTypeId<IVector3D>()) {
        const IVector3D v = value.value<IVector3D>();
        return QStringLiteral("ivec(%1, %2, %3)").arg(v.x).arg(v.y).arg(v.z);
    }
    if (type == qMetaTypeId<DVector3D>()) {
        const DVector3D v = value.value<DVector3D>();
        return QStringLiteral("dvec(%1, %2, %3)").arg(number(v.x), number(v.y), number(v.z));
    }
    if (type == qMetaTypeId<QVector<long long>>()) {
        QStringList items;
        for (long long id : value.value<QVector<long long>>())
            items << QString::number(id);
        return QStringLiteral("ids(%1)").arg(items.join(QLatin1Char(',')));
    }
    // Each text starts with its type, so 1 as a number and 1 as a double read "int 1" and "double
    // 1" and do not match. A plain int variant has no case and ends in the default branch.
    switch (type) {
    case QMetaType::LongLong:
        return QStringLiteral("int %1").arg(value.toLongLong());
    case QMetaType::Double:
        return QStringLiteral("double %1").arg(number(value.toDouble()));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("bool true") : QStringLiteral("bool false");
    case QMetaType::QString:
        // The quotes make an empty string visible in a failure message.
        return QStringLiteral("string \"%1\"").arg(value.toString());
    case QMetaType::QStringList:
        // The separator closes one quote and opens the next: the list xyzb, p reads strings
        // "xyzb", "p".
        return QStringLiteral("strings \"%1\"").arg(value.toStringList().join(QStringLiteral("\", \"")));
    case QMetaType::QPointF:
        return QStringLiteral("pair(%1, %2)").arg(number(value.toPointF().x()), number(value.toPointF().y()));
    default:
        return QStringLiteral("unexpected type %1").arg(QLatin1String(value.typeName()));
    }
}

// The value stored under the key, read from the table of the value type of
// like, with like as the default.
inline QVariant rawValue(const CDataPack& pack, const QString& key, const QVariant& like)
{
    // The argument like serves twice: its type chooses the table, and its value is returned when
    // that table has no such key. A value stored under another key or in another table therefore
    // shows up as the default.
    const int type = like.userType();
    if (type == qMetaTypeId<IVector3D>())
        return QVariant::fromValue(pack.getParameterIVector3D(key, like.value<IVector3D>()));
    if (type == qMetaTypeId<DVector3D>())
        return QVariant::fromValue(pack.getParameterDVector3D(key, like.value<DVector3D>()));
    if (type == qMetaTypeId<QVector<long long>>())
        return QVariant::fromValue(pack.getParameterIntList(key, like.value<QVector<long long>>()));
    switch (type) {
    case QMetaType::LongLong:
        return QVariant::fromValue(pack.getParameterInt(key, like.toLongLong()));
    case QMetaType::Double:
        return QVariant::fromValue(pack.getParameterDouble(key, like.toDouble()));
    case QMetaType::Bool:
        return QVariant::fromValue(pack.getParameterBool(key, like.toBool()));
    case QMetaType::QString:
        return QVariant::fromValue(pack.getParameterString(key, like.toString()));
    case QMetaType::QStringList:
        return QVariant::fromValue(pack.getParameterStringList(key, like.toStringList()));
    case QMetaType::QPointF:
        return QVariant::fromValue(pack.getParameterQPointF(key, like.toPointF()));
    default:
        // An invalid variant, whose description matches that of no supported value.
        return QVariant();
    }
}

// The pack every row starts from: one output file with one scope entry and
// one log file, each holding only its placeholder.
inline CSolver preparedPack()
{
    // The rows address output file 0, scope entry 0 and log file 0 directly, so these must exist
    // before an accessor is called. Each call builds a new pack, and no row sees what another one
    // stored.
    CSolver solver;
    solver.addOutputFile(true);
    solver.addLogFile();
    return solver;
}

// Keeps the exact type T in the variant. Callers therefore need the right type beforehand: a bare
// 0 would be an int and not the long long that the integer table uses.
template <class T>
QVariant var(const T& value)
{
    return QVariant::fromValue(value);
}

inline void addRow(const QString& name, const SAccessorCase& c)
{
    // newRow() copies the name, so the temporary made by qPrintable() may go at the end of the
    // statement.
    QTest::newRow(qPrintable(name)) << c;
}

inline SAccessorCase row(const QString& key, const QVariant& readDefault, const QVariant& writtenDefault,
                         const QVariant& stored, std::function<QVariant(const CSolver&)> get,
                         std::function<void(CSolver&, const QVariant&)> set)
{
    // The struct is filled by position, so the arguments must stay in the order of its members.
    return SAccessorCase{key, readDefault, writtenDefault, stored, std::move(get), std::move(set)};
}

// A row whose getter and setter share one default.
template <class T>
void addPlain(const QString& name, const QString& key, const T& def, const T& stored,
              std::function<T(const CSolver&)> get, std::function<void(CSolver&, const T&)> set)
{
    // Wraps the typed functions in ones that take and return variants. They are captured by value,
    // because the test calls them after the data function has returned. Callers name T explicitly,
    // since it can't be deduced from a lambda passed as a std::function.
    addRow(name, row(
                     key, var(def), var(def), var(stored), [get](const CSolver& s) { return var(get(s)); },
                     [set](CSolver& s, const QVariant& v) { set(s, v.value<T>()); }));
}

// The expected default is passed in and not read from the value list, so a changed list or a
// changed choice of default shows up as a failure.
inline void addOption(const char* name, const char* key, OptionGetter get, OptionSetter set, long long def)
{
    // 99 is in no value list: the setter stores it all the same.
    addPlain<long long>(QStringLiteral("option %1").arg(QLatin1String(name)), QLatin1String(key), def, 99,
                        [get](const CSolver& s) { return (s.*get)(); },
                        [set](CSolver& s, const long long& v) { (s.*set)(v); });
}

using PathGetter = QString (CSolver::*)() const;
using PathSetter = void (CSolver::*)(const QString&);

// The key also serves as the row name. An empty path is the default, so setting one removes the
// entry.
inline void addPath(const char* key, PathGetter get, PathSetter set)
{
    addPlain<QString>(QStringLiteral("path %1").arg(QLatin1String(key)), QLatin1String(key), QString(),
                      QStringLiteral("/no/check/that/it/exists"), [get](const CSolver& s) { return (s.*get)(); },
                      [set](CSolver& s, const QString& v) { (s.*set)(v); });
}

using VectorGetter = DVector3D (CSolver::*)() const;
using VectorSetter = void (CSolver::*)(DVector3D);

inline void addVector(const char* key, VectorGetter get, VectorSetter set)
{
    // Unset is marked component by component. The stored sample sets x and z and leaves y unset,
    // so a partly set vector must be stored and must come back with its gap.
    const DVector3D notSet(CSolver::kNotSet, CSolver::kNotSet, CSolver::kNotSet);
    addPlain<DVector3D>(QStringLiteral("vector %1").arg(QLatin1String(key)), QLatin1String(key), notSet,
                        DVector3D(0.5, CSolver::kNotSet, -2.0), [get](const CSolver& s) { return (s.*get)(); },
                        [set](CSolver& s, const DVector3D& v) { (s.*set)(v); });
}

// Every accessor; pruned selects the window state's option defaults.
inline void addRows(bool pruned)
{
    // The column has to be declared before the first row is added.
    QTest::addColumn<SAccessorCase>("accessor");

    // Option settings; the default with the lists of the state.
    addOption("physical model", "Numerical.PhysicalModel", &CSolver::getPhysicalModel, &CSolver::setPhysicalModel, 0);
    // This default is the last entry of the value list, not the first. The edited list {2, 0, 1}
    // below therefore gives 1.
    addOption("equation set (last code)", "Numerical.EquationSet", &CSolver::getEquationSet, &CSolver::setEquationSet,
              2);
    addOption("time marching", "Numerical.TimeMarching", &CSolver::getTimeMarching, &CSolver::setTimeMarching, 0);
    // The default is 1 as long as the list offers it, and otherwise the first entry; the row with
    // {2, 0} below shows the second case.
    addOption("method", "Numerical.Method", &CSolver::getMethod, &CSolver::setMethod, 1);
    addOption("spatial-order sub-type", "Numerical.SpatialOrderSubType", &CSolver::getSpatialOrderSubType,
              &CSolver::setSpatialOrderSubType, 2);
    addOption("implicit scheme", "Numerical.ImplicitNumericalScheme", &CSolver::getImplicitNumericalScheme,
              &CSolver::setImplicitNumericalScheme, 1);
    addOption("explicit scheme", "Numerical.ExplicitNumericalScheme", &CSolver::getExplicitNumericalScheme,
              &CSolver::setExplicitNumericalScheme, 0);
    // The limiter prefers 4 in the same way and falls back to the first entry of its list.
    addOption("limiter", "Numerical.Limiter", &CSolver::getLimiter, &CSolver::setLimiter, 4);
    addOption("convection flux", "Numerical.ConvectionFlux", &CSolver::getConvectionFlux,
              &CSolver::setConvectionFlux, 0);
    addOption("convection Jacobian", "Numerical.ConvectionJacobian", &CSolver::getConvectionJacobian,
              &CSolver::setConvectionJacobian, 0);
    addOption("turbulence model", "Turb.TurbModel", &CSolver::getTurbModel, &CSolver::setTurbModel, 0);
    addOption("turbulence limiter", "Turb.TurbLimiter", &CSolver::getTurbLimiter, &CSolver::setTurbLimiter, 0);
    addOption("turbulence scheme", "Turb.TurbScheme", &CSolver::getTurbScheme, &CSolver::setTurbScheme, 0);
    addOption("mass diffusion", "Vyre.MassDiffusion", &CSolver::getMassDiffusion, &CSolver::setMassDiffusion, 3);
    addOption("chemical kinetics", "Vyre.ChemicalKinetics", &CSolver::getChemicalKinetics,
              &CSolver::setChemicalKinetics, 0);
    addOption("thermal relaxation", "Vyre.ThermalRelaxation", &CSolver::getThermalRelaxation,
              &CSolver::setThermalRelaxation, 0);
    addOption("thermodynamical properties", "Vyre.ThermodynamicalProperties",
              &CSolver::getThermodynamicalProperties, &CSolver::setThermodynamicalProperties, 0);
    addOption("transport model", "Vyre.TransportModel", &CSolver::getTransportModel, &CSolver::setTransportModel, 1);
    addOption("viscous model", "Vyre.ViscousModel", &CSolver::getViscousModel, &CSolver::setViscousModel, 0);
    // Keys are matched letter for letter, so the spelling here has to stay the one the accessors
    // use. With another spelling rawValue() would find nothing and return the default.
    addOption("chemical equilibrium", "Vyre.ChemicalEquillibrium", &CSolver::getChemicalEquillibrium,
              &CSolver::setChemicalEquillibrium, 0);
    addOption("NEQ limiter", "Vyre.NeqLimiter", &CSolver::getNeqLimiter, &CSolver::setNeqLimiter, 4);
    // The window state offers 0 alone; the whole list holds 2.
    addOption("NEQ scheme", "Vyre.NeqScheme", &CSolver::getNeqScheme, &CSolver::setNeqScheme, pruned ? 0 : 2);

    // File paths.
    addPath("Vyre.ReactionFile", &CSolver::getReactionFile, &CSolver::setReactionFile);
    addPath("Vyre.CanteraDBFile", &CSolver::getCanteraDBFile, &CSolver::setCanteraDBFile);
    addPath("Vyre.KestalDBPath", &CSolver::getKestalDBPath, &CSolver::setKestalDBPath);
    addPath("Chimera.WallDistanceSave", &CSolver::getWallDistanceSave, &CSolver::setWallDistanceSave);
    addPath("Chimera.WallDistanceLoad", &CSolver::getWallDistanceLoad, &CSolver::setWallDistanceLoad);
    addPath("Chimera.ChimeraSave", &CSolver::getChimeraSave, &CSolver::setChimeraSave);
    addPath("Chimera.ChimeraLoad", &CSolver::getChimeraLoad, &CSolver::setChimeraLoad);

    // Indexed and vector settings.
    for (qint64 c : {0, 1, 2}) {
        // The index goes into both the key and the accessor call, so component 1 must land in
        // Flow.UVW1. It is captured by value, because the functions run long after the loop has
        // ended.
        addPlain<double>(QStringLiteral("velocity component %1").arg(c), QStringLiteral("Flow.UVW%1").arg(c), 0.0,
                         -12.5, [c](const CSolver& s) { return s.getUVW(c); },
                         [c](CSolver& s, const double& v) { s.setUVW(c, v); });
        addPlain<bool>(QStringLiteral("time-step exclusion %1").arg(c),
                       QStringLiteral("Numerical.ExcludedTimeStepCalculation%1").arg(c), false, true,
                       [c](const CSolver& s) { return s.getExcludedTimeStepCalculation(c); },
                       [c](CSolver& s, const bool& v) { s.setExcludedTimeStepCalculation(c, v); });
    }
    // The upper bound is included: SUITABILITY_CONSTANT is itself a valid index.
    for (qint64 p = 0; p <= SUITABILITY_CONSTANT; ++p) {
        // Index 2 alone defaults to 1.0, the others to 0.0. The stored 0.25 differs from both.
        addPlain<double>(QStringLiteral("suitability %1").arg(p), QStringLiteral("Chimera.SuitabilityValue%1").arg(p),
                         p == 2 ? 1.0 : 0.0, 0.25, [p](const CSolver& s) { return s.getSuitabilityValue(p); },
                         [p](CSolver& s, const double& v) { s.setSuitabilityValue(p, v); });
    }
    // The keys use the codes in the list, not their positions, so the loop runs over the values.
    for (const int code : getCutoffValueList()) {
        const qint64 p = code;
        // The pair lies under one key as a point, while the setter takes its two numbers
        // separately. The default has both parts unset.
        addPlain<QPointF>(QStringLiteral("cutoff %1").arg(p), QStringLiteral("Cutoff.%1").arg(p),
                          QPointF(CSolver::kNotSet, CSolver::kNotSet), QPointF(-1.0, 2.5e5),
                          [p](const CSolver& s) { return s.getCutoff(p); },
                          [p](CSolver& s, const QPointF& v) { s.setCutoff(p, v.x(), v.y()); });
    }
    addVector("Reference.RefPoint", &CSolver::getRefPoint, &CSolver::setRefPoint);
    addVector("Reference.MomentsLength", &CSolver::getMomentsLength, &CSolver::setMomentsLength);
    addVector("Reference.DynamicPressureVelocity", &CSolver::getDynamicPressureVelocity,
              &CSolver::setDynamicPressureVelocity);
    // The key contains the component's position in the name list. It is looked up by name, so that
    // the rows follow when the list is reordered.
    const qint64 o2 = getComponentNameList().indexOf(QStringLiteral("O2"));
    const qint64 n2 = getComponentNameList().indexOf(QStringLiteral("N2"));
    for (qint64 c : {o2, n2}) {
        // The two components have different defaults, 22.0 for O2 and 1e-05 for N2, so a setter
        // with one common default would fail one of the rows.
        addPlain<double>(QStringLiteral("fraction of %1").arg(getComponentNameList().value(int(c))),
                         QStringLiteral("Vyre.ComponentFraction.%1.data").arg(c), c == o2 ? 22.0 : 1e-05, 3.5,
                         [c](const CSolver& s) { return s.getComponentFraction(c); },
                         [c](CSolver& s, const double& v) { s.setComponentFraction(c, v); });
    }
    // The active flag of a component other than the dominant one, so that
    // the dominant component stays as it is.
    const qint64 c3 = 3;
    addPlain<bool>(QStringLiteral("active flag"), QStringLiteral("Vyre.Active.%1.data").arg(c3), false, true,
                   [c3](const CSolver& s) { return s.getComponentActive(c3); },
                   [c3](CSolver& s, const bool& v) { s.setComponentActive(c3, v); });

    // One output file, at position 0.
    addRow(QStringLiteral("output name (reads NONAME, writes with the empty name)"),
           row(
               QStringLiteral("Output.0.Name"), var(QStringLiteral("NONAME")), var(QString()),
               var(QStringLiteral("plot")), [](const CSolver& s) { return var(s.getOutputFileName(0)); },
               [](CSolver& s, const QVariant& v) { s.setOutputFileName(0, v.toString()); }));
    // From here on the first argument of the accessors is the position of the file, while the 0 in
    // the key is its id. In the prepared pack both are 0.
    addPlain<long long>(QStringLiteral("output type"), QStringLiteral("Output.0.Type"), 0, 2,
                        [](const CSolver& s) { return s.getOutputFileType(0); },
                        [](CSolver& s, const long long& v) { s.setOutputFileType(0, v); });
    // The default is true here, so the value to store has to be false.
    addPlain<bool>(QStringLiteral("output on nodes"), QStringLiteral("Output.0.WriteOnNodes"), true, false,
                   [](const CSolver& s) { return s.getOutputFileWriteOnNodes(0); },
                   [](CSolver& s, const bool& v) { s.setOutputFileWriteOnNodes(0, v); });
    addPlain<long long>(QStringLiteral("output write every"), QStringLiteral("Output.0.WriteEvery"), 1, 2,
                        [](const CSolver& s) { return s.getOutputFileWriteEvery(0); },
                        [](CSolver& s, const long long& v) { s.setOutputFileWriteEvery(0, v); });
    addPlain<long long>(QStringLiteral("output period"), QStringLiteral("Output.0.WriteEveryAmount"), 1, 250,
                        [](const CSolver& s) { return s.getOutputFileWriteEveryAmount(0); },
                        [](CSolver& s, const long long& v) { s.setOutputFileWriteEveryAmount(0, v); });
    addPlain<long long>(QStringLiteral("output overwrite"), QStringLiteral("Output.0.Overwrite"), 0, 1,
                        [](const CSolver& s) { return s.getOutputFileOverwrite(0); },
                        [](CSolver& s, const long long& v) { s.setOutputFileOverwrite(0, v); });
    addPlain<QStringList>(QStringLiteral("output parameters"), QStringLiteral("Output.0.ParameterList"),
                          QStringList(), QStringList{QStringLiteral("xyzb"), QStringLiteral("p")},
                          [](const CSolver& s) { return s.getOutputFileParameterList(0); },
                          [](CSolver& s, const QStringList& v) { s.setOutputFileParameterList(0, v); });

    // Its scope entry at position 0.
    addPlain<long long>(QStringLiteral("scope id"), QStringLiteral("Output.0.Data.0.ScopeId"), -1, 12,
                        [](const CSolver& s) { return s.getOutputFileDataScopeId(0, 0); },
                        [](CSolver& s, const long long& v) { s.setOutputFileDataScopeId(0, 0, v); });
    // Each row sets one corner alone. The first index (2,1,7) is stored while the last is still
    // (1,1,1), so the setter must not compare the two or correct them.
    addPlain<IVector3D>(QStringLiteral("scope first index"), QStringLiteral("Output.0.Data.0.IJKMin"),
                        IVector3D(1, 1, 1), IVector3D(2, 1, 7),
                        [](const CSolver& s) { return s.getOutputFileDataIJKMin(0, 0); },
                        [](CSolver& s, const IVector3D& v) { s.setOutputFileDataIJKMin(0, 0, v); });
    addPlain<IVector3D>(QStringLiteral("scope last index"), QStringLiteral("Output.0.Data.0.IJKMax"),
                        IVector3D(1, 1, 1), IVector3D(20, 30, 40),
                        [](const CSolver& s) { return s.getOutputFileDataIJKMax(0, 0); },
                        [](CSolver& s, const IVector3D& v) { s.setOutputFileDataIJKMax(0, 0, v); });
    addPlain<long long>(QStringLiteral("scope type"), QStringLiteral("Output.0.Data.0.Type"), 0, 3,
                        [](const CSolver& s) { return s.getOutputFileDataType(0, 0); },
                        [](CSolver& s, const long long& v) { s.setOutputFileDataType(0, 0, v); });
    // The scope's type and its BC type are separate keys with the same default; the stored samples
    // 3 and 5 differ.
    addPlain<long long>(QStringLiteral("scope BC type"), QStringLiteral("Output.0.Data.0.BCType"), 0, 5,
                        [](const CSolver& s) { return s.getOutputFileDataBCType(0, 0); },
                        [](CSolver& s, const long long& v) { s.setOutputFileDataBCType(0, 0, v); });

    // One log file, at position 0.
    addPlain<QString>(QStringLiteral("log name"), QStringLiteral("Log.0.Name"), QString(), QStringLiteral("forces"),
                      [](const CSolver& s) { return s.getLogFileName(0); },
                      [](CSolver& s, const QString& v) { s.setLogFileName(0, v); });
    // The default is 0 here, whereas the matching setting of an output file starts at 1.
    addPlain<long long>(QStringLiteral("log write every"), QStringLiteral("Log.0.WriteEvery"), 0, 2,
                        [](const CSolver& s) { return s.getLogFileWriteEvery(0); },
                        [](CSolver& s, const long long& v) { s.setLogFileWriteEvery(0, v); });
    addPlain<QStringList>(QStringLiteral("log parameters"), QStringLiteral("Log.0.ParameterList"), QStringList(),
                          QStringList{QStringLiteral("CL"), QStringLiteral("CD")},
                          [](const CSolver& s) { return s.getLogFileParameterList(0); },
                          [](CSolver& s, const QStringList& v) { s.setLogFileParameterList(0, v); });
    // The sample mixes -1, the default of a scope id, with an ordinary id. Both must come back, in
    // this order.
    addPlain<QVector<long long>>(QStringLiteral("log scopes"), QStringLiteral("Log.0.ScopeIdList"),
                                 QVector<long long>(), QVector<long long>{-1, 7},
                                 [](const CSolver& s) { return s.getLogFileScopeIdList(0); },
                                 [](CSolver& s, const QVector<long long>& v) { s.setLogFileScopeIdList(0, v); });
}

// The checks of one row on the prepared pack: the getter reads its default;
// writing the setter's default leaves the bytes of an untouched pack; a
// stored value sits under the key in the table of its type and reads back;
// writing the default again removes it and every pack it left empty. Where
// the two defaults differ, writing the read default stores it.
inline void checkRow(const SAccessorCase& c)
{
    // A failed check returns from this function only, not from the test that called it.
    CSolver solver = preparedPack();
    // The prepared pack is not empty, as it holds the placeholders. "Nothing stored" is therefore
    // tested against these bytes and not with isEmpty().
    const QByteArray untouched = solver.saveToByteArray();
    QCOMPARE(describe(c.get(solver)), describe(c.readDefault));

    c.set(solver, c.writtenDefault);
    // Also covers the getter call above: reading a missing key must not create an entry.
    QCOMPARE(solver.saveToByteArray(), untouched);
    QCOMPARE(describe(c.get(solver)), describe(c.readDefault));

    c.set(solver, c.stored);
    QVERIFY(solver.saveToByteArray() != untouched);
    QCOMPARE(describe(c.get(solver)), describe(c.stored));
    // Looks past the getter. If getter and setter shared a wrong key, the value would read back
    // correctly above, but here the expected key would still give the default.
    QCOMPARE(describe(rawValue(solver, c.key, c.writtenDefault)), describe(c.stored));

    c.set(solver, c.writtenDefault);
    // Equal bytes mean that the key is gone, not that it holds the default, and that no empty pack
    // stays behind.
    QCOMPARE(solver.saveToByteArray(), untouched);

    // True for the output name alone, which reads NONAME but is left unstored only when it is
    // empty.
    if (describe(c.readDefault) != describe(c.writtenDefault)) {
        c.set(solver, c.readDefault);
        // The getter would return NONAME whether it is stored or not, so only the raw value can
        // show that it was written.
        QCOMPARE(describe(rawValue(solver, c.key, c.writtenDefault)), describe(c.readDefault));
    }
}

// Rows of option defaults under edited value lists; pruned names the state
// the lists start from.
inline void addEditedListRows(bool pruned)
{
    QTest::addColumn<SEditedListCase>("option");
    // Takes the lists by reference and keeps the address of each one. The functions that supply
    // them must return the shared list itself, because a returned copy would be gone before the
    // test runs.
    auto add = [](const char* name, const QVector<int>& list, const QVector<int>& edited, OptionGetter get,
                  OptionSetter set, long long expected) {
        QTest::newRow(name) << SEditedListCase{&list, edited, get, set, expected};
    };
    add("method without 1: the first code", getMethodValueList(), {2, 0}, &CSolver::getMethod, &CSolver::setMethod, 2);
    // 4 is missing, so the first entry counts: 3, not the smallest code 0 and not the nearest one
    // 5.
    add("limiter without 4: the first code", getLimiterValueList(), {3, 5, 0}, &CSolver::getLimiter,
        &CSolver::setLimiter, 3);
    add("NEQ limiter without 4", getNeqLimiterValueList(), {1, 2}, &CSolver::getNeqLimiter, &CSolver::setNeqLimiter, 1);
    // With one entry left, 1 is the only code the default can take.
    add("thermal relaxation without 0", getThermalRelaxationValueList(), {1}, &CSolver::getThermalRelaxation,
        &CSolver::setThermalRelaxation, 1);
    if (pruned) {
        // The pruned list has no 2 and gives 0. Once 2 is back it becomes the default although it
        // stands second, so the preferred code wins over the order.
        add("NEQ scheme with 2", getNeqSchemeValueList(), {0, 2}, &CSolver::getNeqScheme, &CSolver::setNeqScheme, 2);
    } else {
        // The whole list holds 2, so it takes a list without it to reach the fallback, the first
        // entry 6.
        add("NEQ scheme without 2", getNeqSchemeValueList(), {6, 0, 3}, &CSolver::getNeqScheme,
            &CSolver::setNeqScheme, 6);
    }
    // The codes are the same in another order, which shows that the default goes by position: the
    // last entry is 1 here.
    add("equation set: the last code", getEquationSetValueList(), {2, 0, 1}, &CSolver::getEquationSet,
        &CSolver::setEquationSet, 1);
    // 0 is still in the list but no longer first, so the default has to become 3.
    add("physical model: the first code", getPhysicalModelValueList(), {3, 0}, &CSolver::getPhysicalModel,
        &CSolver::setPhysicalModel, 3);
}

// The default follows the edited list in getter and setter alike, and the
// list as it was once it is back.
inline void checkEditedList(const SEditedListCase& c)
{
    // An empty pack is enough here, since the options need no output or log file. That lets
    // isEmpty() tell whether something was stored.
    CSolver solver;
    const long long before = (solver.*c.get)();
    // The cast lets the test write to the list that the accessors read. It relies on the list
    // object itself not being const.
    auto& list = const_cast<QVector<int>&>(*c.list);
    // A full copy of the content, needed to restore the shared list for the rows that follow.
    const QVector<int> kept = list;
    list = c.edited;
    const long long during = (solver.*c.get)();
    (solver.*c.set)(c.expected);
    // The results are only noted while the list is edited. A failing QCOMPARE would return at once
    // and leave the edited list in place for all later rows.
    const bool storedNothing = solver.isEmpty();
    (solver.*c.set)(before);
    // Under the edited list the old default is an ordinary value, so the setter must store it. For
    // the method option, 1 is stored while the default is 2.
    const bool storedOld = !solver.isEmpty();
    // The list is whole again from here on, so the checks below may return early.
    list = kept;
    QCOMPARE(during, c.expected);
    QVERIFY(storedNothing);
    QVERIFY(storedOld);
    // The value comes from the pack this time; it equals the default only because the list is
    // back.
    QCOMPARE((solver.*c.get)(), before);
    (solver.*c.set)(before);
    // Writing the same value once more removes it, because it is the default again. The setter
    // must work out its default at each call and not remember an earlier one.
    QVERIFY(solver.isEmpty());
}

} // namespace accessorcases
