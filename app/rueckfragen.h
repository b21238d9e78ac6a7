#pragma once
// Every modal interaction of the program goes through this interface, so
// that window tests can answer the questions and dialogs themselves.

#include <QColor>
#include <QFont>
#include <QString>
#include <exception>
#include <optional>

class QDialog;
class QWidget;

// The remembered state of one file dialog between uses.
struct DateiDialogZustand {
    QString anfangsordner;
    QString dateiname; // full name chosen at the previous use
    QString filter;    // "Text|*.EXT"
    QString standardEndung;
    QString titel;
};

class Rueckfragen {
public:
    enum class Symbol { Keins, Warnung, Stopp };
    virtual ~Rueckfragen() = default;

    // A message box with a single OK button.
    virtual void meldung(Symbol symbol, const QString& titel, const QString& text) = 0;
    // A question with a warning icon, Yes and No, No as the default; true for Yes.
    virtual bool frageJaNein(const QString& titel, const QString& text) = 0;
    // Runs a modal dialog of the program until it is closed.
    virtual void zeigeModal(QDialog& dialog) = 0;
    // A file dialog; returns the chosen full file name, or nothing when cancelled.
    virtual std::optional<QString> dateiWaehlen(DateiDialogZustand& zustand, bool speichern) = 0;
    // The font dialog, opening with `start`; nothing when cancelled.
    virtual std::optional<QFont> schriftWaehlen(const QFont& start) = 0;
    // The colour dialog, opening with `start`; nothing when cancelled.
    virtual std::optional<QColor> farbeWaehlen(const QColor& start) = 0;
};

// The common error report: a stop icon, OK, the caption "Kurvalo" and the
// error's text with a full stop appended where it lacks one.
void fehlerBerichtZeigen(Rueckfragen& rueckfragen, const std::exception& fehler);

// The real Qt dialogs, owned by `eltern`.
class QtRueckfragen : public Rueckfragen {
public:
    explicit QtRueckfragen(QWidget* eltern = nullptr) : m_eltern(eltern) {}
    void setzeEltern(QWidget* eltern) { m_eltern = eltern; }
    void meldung(Symbol symbol, const QString& titel, const QString& text) override;
    bool frageJaNein(const QString& titel, const QString& text) override;
    void zeigeModal(QDialog& dialog) override;
    std::optional<QString> dateiWaehlen(DateiDialogZustand& zustand, bool speichern) override;
    std::optional<QFont> schriftWaehlen(const QFont& start) override;
    std::optional<QColor> farbeWaehlen(const QColor& start) override;

private:
    QWidget* m_eltern;
};
