// The catalogue of the field-expression language's differential and field
// functions: their shapes, and the descriptions that the expression dialog
// shows as buttons with tooltips.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One differential or field function.
struct SFieldExprOperatorInfo
{
    QString name;
    int arity = 0;
    int argumentRank1 = 0;       // 0 beyond the arity, -1 for any variable
    int argumentRank2 = 0;
    int argumentRank3 = 0;
    int resultRank = 0;          // -1 when it depends on the argument
    int group = 4;               // 0 Differential, 1 Vector, 2 Turbulence, 3 Tensor, 4 none
};

// One button of the expression dialog.
struct SFieldExprFunctionInfo
{
    QString name;
    QString insertText;          // "mag()", "cross(,)", ...
    QString description;
    QString groupTitle;
    bool advanced = false;
    int group = 0;
};

// The differential functions, then the field functions in table order.
QVector<SFieldExprOperatorInfo> getFieldExprOperatorList();

// The described operators, group by group.
QVector<SFieldExprFunctionInfo> getFieldExprFunctionList();

// Operators without a description or with a group outside 0..3.
QStringList getFieldExprCatalogMissing();
