// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value table on screen: a view over a sparse store of row texts. Model
// row r shows table row r + 1, model column c table column c (x, y, Δy, Δx);
// the empty header row is the view's header.

#include "kern/tabelle/tabellentexte.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

class WerteTabellenModell : public QAbstractTableModel {
    Q_OBJECT
public:
    // The view shows the 254 data rows, or more when texts lie further down,
    // plus one empty row to type into below the last text.
    static constexpr int sichtbareZeilen = 254;
    // A table of millions of rows is shown this many rows at first; more
    // follow as the view reaches the end of those (Qt's fetchMore), since
    // the view keeps bookkeeping for every row it was told of: ten million
    // rows at once would cost it 80 MB and a quarter of a second.
    static constexpr int ersteZeilen = 1 << 16;

    // Shows `texte`, which the session owns.
    explicit WerteTabellenModell(TabellenTexte& texte, QObject* parent = nullptr);
    const TabellenTexte& texte() const { return m_texte; }
    std::string text(int spalte, size_t zeile) const { return m_texte.text(spalte, zeile); }
    void setzeZelle(int spalte, size_t zeile, std::string_view text);
    // Many writes at once (a load, a sort): the view is told once at the end.
    template <class F> void massenAenderung(F&& aenderung) {
        beginResetModel();
        aenderung(m_texte);
        m_zeilen = gezeigteZeilen();
        endResetModel();
    }
    // Shows every row, not only those fetched so far.
    void allesHolen();
    // The texts were rewritten at once, by someone else: the view starts anew.
    void neuAufgebaut() {
        massenAenderung([](TabellenTexte&) {});
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The user changed a cell's text in its editor.
    void getippt();

private:
    int sollZeilen() const;
    // The rows shown: all of them, or those fetched so far.
    int gezeigteZeilen() const { return std::min(sollZeilen(), std::max(m_geholt, ersteZeilen)); }
    TabellenTexte& m_texte;
    int m_geholt = 0; // rows fetched beyond the first ones
    int m_zeilen;
};

class WerteTabelle : public QTableView {
    Q_OBJECT
public:
    explicit WerteTabelle(TabellenTexte& texte, QWidget* parent = nullptr);
    WerteTabellenModell* modell() const { return m_modell; }
    // The table row (1-based) of the current cell.
    size_t aktuelleZeile() const;
    // The columns Δy and Δx are hidden until the user asks for them; hidden,
    // their texts stay and are still taken over.
    void unsicherheitenZeigen(bool zeigen);
    bool unsicherheitenSichtbar() const;

signals:
    // A left click on a data cell, or a move of the current cell by keyboard.
    void zelleBetreten();

public slots:
    void selectAll() override;

protected:
    QModelIndex moveCursor(CursorAction aktion, Qt::KeyboardModifiers tasten) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    friend class TabellenDelegate;
    WerteTabellenModell* m_modell;
    bool m_weiterreichen = false;
    // The current cell across a model reset: row and column.
    int m_gemerkteZeile = 0;
    int m_gemerkteSpalte = 0;
};
