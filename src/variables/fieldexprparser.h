// The recursive-descent compiler of the field-expression language: reads a
// formula token by token and writes the nodes, slots and gradient requests of
// a CFieldExpr, or its first error with position and token.
#pragma once

#include <QByteArray>
#include <QString>

class CFieldExpr;
class IFieldExprNames;

class CFieldExprParser
{
private:
    friend class CFieldExpr;

    // A parsed value: its first slot and its rank (0 scalar, 1 vector, 2 tensor).
    struct SVal
    {
        int slot = -1;
        int rank = 0;
    };

    enum Token_e { TokEnd = 0, TokNumber = 1, TokVariable = 2, TokName = 3, TokOperator = 4,
                   TokOpen = 5, TokClose = 6, TokComma = 7 };

    CFieldExprParser(CFieldExpr& expr, const QString& formula, const IFieldExprNames* names);

    void next();
    void fail(int position, const QString& token, const QString& message);
    SVal constant(double value);
    SVal emitNode(int kind, int rank, int a, int b = -1, int c = -1, int aux = 0);
    bool requireRank(const SVal& value, int rank, const QString& name, int position);
    bool requireScalar(const SVal& value, const QString& name, int position);
    void run();
    SVal parseList();
    SVal parseExpr();
    SVal parseTerm();
    SVal parseFactor();
    SVal parsePower();
    SVal parseBase();
    SVal parseBaseNode();
    SVal parseDiffFn();
    SVal parseRankFn();
    int requestGradient(int nameIndex, bool isVector);

    // The variable of the current token as a value, or a failure.
    SVal lookupVariable();
    // The current token's text, or the character at its start when empty.
    QString currentText() const;
    bool isOperator(char op) const { return m_kind == TokOperator && m_operator == op; }

    CFieldExpr& m_expr;
    const QString& m_formula;
    QByteArray m_latin1;                 // numbers are converted from this copy
    const IFieldExprNames* m_names;
    int m_pos = 0;                       // read position
    int m_tokenStart = 0;
    int m_kind = TokEnd;
    QString m_text;
    char m_operator = 0;
    double m_number = 0.0;
    int m_builtin = -1;                  // index of the current name in each table
    int m_fieldFunction = -1;
    int m_diffFunction = -1;
    bool m_failed = false;
    int m_depth = 0;                     // open levels of base
};
