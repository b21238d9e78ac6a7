// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/hauptfenster/schrittfortschritt.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

namespace {

constexpr qint64 anzeigenNachMs = 500;

} // namespace

Schrittanzeige::Schrittanzeige(QWidget* eltern, const QString& text, const QString& titel,
                               const char* name)
    : m_dialog(text, "Abbrechen", 0, 100, eltern) {
    m_dialog.setObjectName(name);
    m_dialog.setWindowTitle(titel);
    m_dialog.setWindowModality(Qt::WindowModal);
    // The dialog's own timer would open it from whatever event loop runs
    // next, a message box's too: it never fires, the reports open it.
    m_dialog.setMinimumDuration(std::numeric_limits<int>::max());
    m_dialog.reset();
    m_uhr.start();
}

void Schrittanzeige::prozent(int prozent) {
    prozent = std::clamp(prozent, 0, 99);
    if (prozent != m_dialog.value()) m_dialog.setValue(prozent);
    if (m_wartet || m_dialog.wasCanceled()) return;
    if (!m_dialog.isVisible() && m_uhr.elapsed() >= anzeigenNachMs) m_dialog.show();
    // Painted, and "Abbrechen" heard.
    if (m_dialog.isVisible()) QCoreApplication::processEvents();
}

void Schrittanzeige::anteil(double anteil) {
    prozent(static_cast<int>(std::clamp(anteil, 0.0, 1.0) * 100));
}

void Schrittanzeige::warten(bool wartet) {
    m_wartet = wartet;
    if (wartet)
        m_dialog.hide();
    else
        m_uhr.restart(); // shown again only if the step goes on for a while
}
