// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Names of any length in a place of fixed width: cut with "…", the whole name in the tip.
#include <QComboBox>
#include <QLabel>
#include <functional>

// A plain-text label that never asks for more width than it is given.
class EtiquetteElidee : public QLabel {
public:
    explicit EtiquetteElidee(QWidget* parent = nullptr);
    void definir_texte(const QString& texte);
    const QString& texte_complet() const { return complet; }
    // True when the text shown is not the whole text.
    bool coupee() const { return text() != complet; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void couper();
    QString complet;
};

// A drop-down list whose shown entry is cut to its width; each entry's tip is its whole text.
class ListeDeroulanteElidee : public QComboBox {
public:
    explicit ListeDeroulanteElidee(QWidget* parent = nullptr);
    // The text as it is drawn in the closed list.
    QString texte_montre() const;
    // The tip over the closed list: the whole entry when it is cut, else nothing.
    QString bulle() const;
    // Replaces the text of entry i, its tip with it.
    void changer_entree(int i, const QString& texte);
    // Called before the entries are shown or searched by a typed letter, so that entries
    // whose text costs a reading can be filled only when someone looks at them.
    std::function<void()> avant_ouverture;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
