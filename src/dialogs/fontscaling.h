// CFontScaling applies the preference "Data.FontInc" to what the windows show:
// a widget and the widgets inside it, and the items of tree, table and list
// widgets, each by its own font.
#pragma once

class CPreferences;
class QListWidget;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class CFontScaling
{
public:
    explicit CFontScaling(const CPreferences& preferences);

    // Without applyIncrement a size below 2 still becomes 1 and the rest stay.
    void updateFont(QWidget* widget, bool applyIncrement) const;
    void updateFont(QTableWidgetItem* item, bool applyIncrement) const;
    void updateFont(QTreeWidgetItem* item, bool applyIncrement) const;
    void updateFont(QTreeWidget* tree, bool applyIncrement) const;
    void updateFont(QTableWidget* table, bool applyIncrement) const;
    void updateFont(QListWidget* list, bool applyIncrement) const;

private:
    // "Data.FontInc" when the increment is to be applied, else 0.
    long long fontIncrement(bool applyIncrement) const;

    const CPreferences& m_preferences;
};

// The scaling by the application's preferences.
CFontScaling FontScaling();
