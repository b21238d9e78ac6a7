// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/tabelle/wertetabelle.h"

#include "kern/tabelle/tastenfilter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>

WerteTabellenModell::WerteTabellenModell(TabellenTexte& texte, QObject* parent)
    : QAbstractTableModel(parent), m_texte(texte), m_zeilen(gezeigteZeilen()) {}

int WerteTabellenModell::sollZeilen() const {
    const size_t letzte = m_texte.letzteZeile();
    return static_cast<int>(std::max<size_t>(sichtbareZeilen, letzte + 1));
}

void WerteTabellenModell::setzeZelle(int spalte, size_t zeile, std::string_view text) {
    // A table shown whole stays whole when a text below its last one adds a row.
    const bool ganz = m_zeilen >= sollZeilen();
    m_texte.setzeText(spalte, zeile, text);
    if (ganz) m_geholt = std::max(m_geholt, sollZeilen());
    const int soll = gezeigteZeilen();
    if (soll > m_zeilen) {
        beginInsertRows({}, m_zeilen, soll - 1);
        m_zeilen = soll;
        endInsertRows();
    } else if (soll < m_zeilen) {
        beginRemoveRows({}, soll, m_zeilen - 1);
        m_zeilen = soll;
        endRemoveRows();
    }
    if (zeile >= 1 && zeile <= static_cast<size_t>(m_zeilen)) {
        const QModelIndex i = index(static_cast<int>(zeile - 1), spalte);
        emit dataChanged(i, i);
    }
}

int WerteTabellenModell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_zeilen;
}

bool WerteTabellenModell::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_zeilen < sollZeilen();
}

void WerteTabellenModell::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    // Twice as many each time: the end of ten million rows is a few steps away.
    const int neu = std::min(sollZeilen(), m_zeilen + std::max(m_zeilen, ersteZeilen));
    beginInsertRows({}, m_zeilen, neu - 1);
    m_geholt = m_zeilen = neu;
    endInsertRows();
}

void WerteTabellenModell::allesHolen() {
    while (canFetchMore({})) fetchMore({});
}

int WerteTabellenModell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : tabellenSpalten;
}

namespace {

// The exact text of a finite number the program wrote into the cell.
std::optional<std::string> genauerZellenText(const TabellenTexte& t, int spalte, size_t zeile) {
    const std::optional<double> w = t.wert(spalte, zeile);
    if (!w || !std::isfinite(*w)) return {};
    return genauerText(*w);
}

} // namespace

// The cell shows its text; the editor and the tooltip the exact number
// behind it, so that editing starts from the measured value.
QVariant WerteTabellenModell::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int spalte = index.column();
    const size_t zeile = static_cast<size_t>(index.row()) + 1;
    if (role == Qt::EditRole || role == Qt::ToolTipRole) {
        if (const auto genau = genauerZellenText(m_texte, spalte, zeile))
            return QString::fromStdString(*genau);
        if (role == Qt::ToolTipRole) return {};
    } else if (role != Qt::DisplayRole) {
        return {};
    }
    const std::string t = m_texte.text(spalte, zeile);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

bool WerteTabellenModell::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const int spalte = index.column();
    const size_t zeile = static_cast<size_t>(index.row()) + 1;
    const QByteArray text = value.toString().toUtf8();
    const std::string_view neu(text.constData(), static_cast<size_t>(text.size()));
    // An editor closed on the number as it was offered changes nothing: the
    // cell keeps its exact value and its text.
    const auto genau = genauerZellenText(m_texte, spalte, zeile);
    if (genau ? neu == *genau : neu == m_texte.text(spalte, zeile)) return true;
    setzeZelle(spalte, zeile, neu);
    emit getippt();
    return true;
}

QVariant WerteTabellenModell::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal && section == spalteDY) return QString("Δy");
    if (orientation == Qt::Horizontal && section == spalteDX) return QString("Δx");
    return QString();
}

Qt::ItemFlags WerteTabellenModell::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Cell editors that take neither pasted, dropped nor composed text: only
// what the key filter lets through reaches a cell.
class TabellenDelegate : public QStyledItemDelegate {
public:
    explicit TabellenDelegate(WerteTabelle* tabelle)
        : QStyledItemDelegate(tabelle), m_tabelle(tabelle) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setContextMenuPolicy(Qt::NoContextMenu);
        editor->setAcceptDrops(false);
        editor->setAttribute(Qt::WA_InputMethodEnabled, false);
        editor->installEventFilter(m_tabelle);
        return editor;
    }

private:
    WerteTabelle* m_tabelle;
};

WerteTabelle::WerteTabelle(TabellenTexte& texte, QWidget* parent) : QTableView(parent) {
    m_modell = new WerteTabellenModell(texte, this);
    setModel(m_modell);
    setItemDelegate(new TabellenDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setMinimumSectionSize(18);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(64);
    horizontalHeader()->setFixedHeight(18);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setCurrentIndex(m_modell->index(0, 0));
    unsicherheitenZeigen(false);
    // A bulk change resets the model, and the view would forget its current
    // cell: the next "Zeile Löschen" would hit row 1 and typing would go
    // nowhere. The cell stays where the user put it, clamped to the rows
    // left; setting it programmatically does not count as entering a cell.
    // Connected after setModel, so these run after the view's own reset.
    connect(m_modell, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex i = currentIndex();
        m_gemerkteZeile = i.isValid() ? i.row() : 0;
        m_gemerkteSpalte = i.isValid() ? i.column() : 0;
    });
    connect(m_modell, &QAbstractItemModel::modelReset, this, [this] {
        const int zeile = std::min(m_gemerkteZeile, m_modell->rowCount() - 1);
        setCurrentIndex(m_modell->index(zeile, m_gemerkteSpalte));
    });
}

void WerteTabelle::unsicherheitenZeigen(bool zeigen) {
    setColumnHidden(spalteDY, !zeigen);
    setColumnHidden(spalteDX, !zeigen);
    // Four columns do not fit the width of two: they scroll sideways.
    setHorizontalScrollBarPolicy(zeigen ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (!zeigen && currentIndex().column() >= spalteDY)
        setCurrentIndex(m_modell->index(currentIndex().row(), spalteY));
}

bool WerteTabelle::unsicherheitenSichtbar() const {
    return !isColumnHidden(spalteDY);
}

// Ctrl+End and Ctrl+A reach the whole table, not the rows fetched so far.
void WerteTabelle::selectAll() {
    m_modell->allesHolen();
    QTableView::selectAll();
}

QModelIndex WerteTabelle::moveCursor(CursorAction aktion, Qt::KeyboardModifiers tasten) {
    if (aktion == MoveEnd && (tasten & Qt::ControlModifier)) m_modell->allesHolen();
    return QTableView::moveCursor(aktion, tasten);
}

size_t WerteTabelle::aktuelleZeile() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? static_cast<size_t>(i.row()) + 1 : 1;
}

namespace {

// Keys that are no typed characters for the filter: they work as usual.
bool istBefehlstaste(const QKeyEvent* e) {
    return e->text().isEmpty() || e->key() == Qt::Key_Escape || e->key() == Qt::Key_Delete;
}

char zeichenVon(const QKeyEvent* e) {
    const QChar c = e->text().at(0);
    return c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\0';
}

} // namespace

void WerteTabelle::keyPressEvent(QKeyEvent* event) {
    const QModelIndex vorher = currentIndex();
    // Ctrl+A carries a character, which the filter would swallow.
    if (!m_weiterreichen && !istBefehlstaste(event) && !event->matches(QKeySequence::SelectAll)) {
        const char z = zeichenVon(event);
        const char gefiltert = GridDatenKeyPress(z);
        if (gefiltert == '\0') {
            event->accept();
            return;
        }
        if (gefiltert == '\r' && state() != EditingState) {
            edit(currentIndex());
            event->accept();
            return;
        }
        if (gefiltert != z) {
            // The replaced character opens the cell like the typed one would.
            QKeyEvent ersatz(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier,
                             QString(QChar(gefiltert)));
            m_weiterreichen = true;
            QTableView::keyPressEvent(&ersatz);
            m_weiterreichen = false;
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
    if (currentIndex() != vorher) emit zelleBetreten();
}

bool WerteTabelle::eventFilter(QObject* objekt, QEvent* event) {
    auto* editor = qobject_cast<QLineEdit*>(objekt);
    if (editor && event->type() == QEvent::KeyPress && !m_weiterreichen) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Shift+Insert and the paste key carry no text and would bypass the
        // filter: no shortcut pastes into a cell.
        if (k->matches(QKeySequence::Paste)) return true;
        if (!istBefehlstaste(k)) {
            const char z = zeichenVon(k);
            const char gefiltert = GridDatenKeyPress(z);
            if (gefiltert == '\0') return true;
            if (gefiltert != z) {
                editor->insert(QString(QChar(gefiltert)));
                return true;
            }
        }
    }
    if (editor && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
        return true; // no pasting of the selection
    }
    return QTableView::eventFilter(objekt, event);
}

void WerteTabelle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The pop-up menu works on the cell pointed at, as in spreadsheets.
        const QModelIndex i = indexAt(event->position().toPoint());
        if (i.isValid() && i != currentIndex()) {
            setCurrentIndex(i);
            emit zelleBetreten();
        }
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
        emit zelleBetreten();
    }
}

void WerteTabelle::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const QModelIndex vorher = currentIndex();
    QTableView::closeEditor(editor, hint);
    // Return commits the cell and goes on in the order of entry, x, y, the
    // next row's x, as Tab does; the next key typed opens that cell.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        setCurrentIndex(moveCursor(MoveNext, Qt::NoModifier));
    if (currentIndex() != vorher) emit zelleBetreten();
}
