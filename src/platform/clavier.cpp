// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "clavier.h"

#include "controles.h"
#include "echelle.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QWindow>

CadreFocus::CadreFocus(QWidget* fenetre)
    : QWidget(fenetre)
    , fenetre_(fenetre)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* maintenant) {
        suivre(maintenant);
    });
    suivre(QApplication::focusWidget());
}

QColor CadreFocus::couleur()
{
    return QColor(255, 128, 0);
}

int CadreFocus::epaisseur()
{
    return std::max(4, echelle::px(75));
}

void CadreFocus::dessiner(QPainter& p, const QRect& zone, int e)
{
    if (e <= 0)
        e = epaisseur();
    const int bord = std::max(1, e / 4);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPainterPath anneau;
    anneau.addRect(zone);
    anneau.addRect(zone.adjusted(e, e, -e, -e));
    p.drawPath(anneau);
    QPainterPath bande;
    bande.addRect(zone.adjusted(bord, bord, -bord, -bord));
    bande.addRect(zone.adjusted(e - bord, e - bord, bord - e, bord - e));
    p.setBrush(couleur());
    p.drawPath(bande);
    p.restore();
}

void CadreFocus::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    dessiner(p, rect(), bande_);
}

void CadreFocus::suivre(QWidget* w)
{
    // The window itself, or a control of another window: nothing to frame here.
    const bool ici = w && fenetre_ && w != fenetre_ && w->window() == fenetre_ && w->parentWidget();
    if (cible_ != w && cible_)
        cible_->removeEventFilter(this);
    cible_ = ici ? w : nullptr;
    if (!cible_) {
        hide();
        return;
    }
    cible_->installEventFilter(this);
    // Beside the control, but never in a splitter, which would take the frame for a pane.
    QWidget* parent = cible_->parentWidget();
    while (qobject_cast<QSplitter*>(parent) && parent->parentWidget())
        parent = parent->parentWidget();
    if (parentWidget() != parent)
        setParent(parent);
    replacer();
}

namespace {
// The label a control's frame goes round too (see clavier::encadrer_avec).
const char* const propriete_texte = "clavier_texte";
// A label button's access key, as its accessible action says it (see clavier::lettres_acces).
const char* const propriete_raccourci = "clavier_raccourci";
} // namespace

void CadreFocus::replacer()
{
    if (!cible_ || cible_->isHidden()) {
        hide();
        return;
    }
    int e = epaisseur();
    // A check box or a radio button is as high as its text: half over its edge the frame would
    // cross the letters. It goes wholly outside, narrowed if need be to the room left by its
    // neighbours (a list of choices set close together), so it crosses their text neither.
    // Other controls keep a margin inside: half outside, half over the edge.
    const bool case_a_cocher = qobject_cast<QCheckBox*>(cible_) || qobject_cast<QRadioButton*>(cible_);
    QRect place(cible_->mapTo(parentWidget(), QPoint(0, 0)), cible_->size());
    // A box whose text is a label beside it: the frame goes round both, never across the text.
    auto* texte = qobject_cast<QLabel*>(cible_->property(propriete_texte).value<QObject*>());
    if (texte && texte->isVisible() && texte->parentWidget() == cible_->parentWidget()) {
        QRect lettres = texte->geometry();
        lettres.setWidth(std::min(lettres.width(),
            texte->fontMetrics().horizontalAdvance(texte->text()) + 2 * texte->margin() + 4));
        place = place.united(lettres);
    }
    int dehors = e / 2;
    if (case_a_cocher) {
        e = place_libre(place, { cible_.data(), texte }, e);
        dehors = e;
    }
    bande_ = e;
    setGeometry(place.adjusted(-dehors, -dehors, dehors, dehors));
    // Masked inside, so the frame never hides the control's text.
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(e, e, -e, -e))));
    if (case_a_cocher)
        lower();
    else
        raise();
    show();
}

int CadreFocus::place_libre(const QRect& place, const QList<const QWidget*>& encadres, int e) const
{
    // Three pixels at least: a black edge, the orange and another edge.
    for (; e > 3; --e) {
        const QRect autour = place.adjusted(-e, -e, e, e);
        bool libre = true;
        for (const QObject* o : parentWidget()->children()) {
            const auto* w = qobject_cast<const QWidget*>(o);
            if (!w || w == this || encadres.contains(w) || !w->isVisible())
                continue;
            // A panel the controls sit on is no neighbour.
            if (w->geometry().contains(place))
                continue;
            if (w->geometry().intersects(autour)) {
                libre = false;
                break;
            }
        }
        if (libre)
            break;
    }
    return e;
}

bool CadreFocus::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == cible_) {
        switch (evenement->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            replacer();
            break;
        default:
            break;
        }
    }
    return false;
}

void DelegueLigneCourante::paint(
    QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const bool courante = o.state & QStyle::State_HasFocus;
    o.state &= ~QStyle::State_HasFocus;
    // The background (and the selection) first, then the frame, then the text inside it.
    QStyleOptionViewItem fond(o);
    fond.text.clear();
    const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &fond, p, o.widget);
    if (courante && cadre_ligne_)
        CadreFocus::dessiner(*p, option.rect);
    // A little room between the frame's inner edge and the letters.
    const int e = cadre_ligne_ ? CadreFocus::epaisseur() + 2 : 1;
    dessiner_texte(p, o, option.rect.adjusted(e + 1, e, -e - 1, -e));
}

QSize DelegueLigneCourante::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    if (!cadre_ligne_)
        return base;
    const int e = CadreFocus::epaisseur() + 2;
    return { base.width() + 2 * e + 2, std::max(base.height(), option.fontMetrics.height()) + 2 * e };
}

void DelegueLigneCourante::dessiner_texte(QPainter* p, const QStyleOptionViewItem& o, const QRect& zone) const
{
    const bool choisie = o.state & QStyle::State_Selected;
    p->save();
    p->setFont(o.font);
    p->setPen(o.palette.color(choisie ? QPalette::HighlightedText : QPalette::Text));
    p->drawText(zone, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine),
        o.fontMetrics.elidedText(o.text, Qt::ElideRight, zone.width()));
    p->restore();
}

DelegueDeuxColonnes::DelegueDeuxColonnes(int colonne, QObject* parent, bool cadre_ligne)
    : DelegueLigneCourante(parent, cadre_ligne)
    , colonne_(colonne)
{
}

void DelegueDeuxColonnes::dessiner_texte(QPainter* p, const QStyleOptionViewItem& o, const QRect& zone) const
{
    const QString texte = o.text.left(colonne_).trimmed();
    const QString nom = o.text.mid(colonne_).trimmed();
    const QFontMetrics& m = o.fontMetrics;
    // The names' column is as wide as an eight-letter name and its extension, or the name.
    const int largeur_nom = std::max(m.horizontalAdvance(QString(12, QLatin1Char('M'))), m.horizontalAdvance(nom));
    const int ecart = m.horizontalAdvance(QStringLiteral("  "));
    QRect zone_nom = zone;
    zone_nom.setLeft(std::max(zone.left(), zone.right() - largeur_nom));
    QRect zone_texte = zone;
    zone_texte.setRight(zone_nom.left() - ecart);
    const bool choisie = o.state & QStyle::State_Selected;
    p->save();
    p->setFont(o.font);
    p->setPen(o.palette.color(choisie ? QPalette::HighlightedText : QPalette::Text));
    const int drapeaux = int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    if (zone_texte.width() > 0)
        p->drawText(zone_texte, drapeaux, m.elidedText(texte, Qt::ElideRight, zone_texte.width()));
    p->drawText(zone_nom, drapeaux, m.elidedText(nom, Qt::ElideRight, zone_nom.width()));
    p->restore();
}

void remplir_deux_colonnes(QListWidget* liste, const QStringList& lignes, int colonne)
{
    liste->clear();
    for (const QString& l : lignes) {
        auto* item = new QListWidgetItem(l);
        item->setData(Qt::AccessibleTextRole, l.left(colonne).trimmed());
        liste->addItem(item);
    }
}

// The window's status line: read by a screen reader when its text changes, invisible on screen.
class LigneAnnonces : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

namespace {

class AccessibleEtiquette : public QAccessibleWidget {
public:
    explicit AccessibleEtiquette(QWidget* w)
        : QAccessibleWidget(w, QAccessible::Button)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString nom = widget()->accessibleName();
        return nom.isEmpty() ? static_cast<const QLabel*>(widget())->text() : nom;
    }
    // Reached from the keyboard without a focus policy (see atteindre_au_clavier).
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const auto* b = static_cast<const EtiquetteBouton*>(widget());
        if (b->atteint_au_clavier()) {
            s.focusable = true;
            s.focused = widget()->hasFocus();
        }
        if (b->choisissable()) {
            s.checkable = true;
            s.checked = b->choisi();
        }
        return s;
    }
    QStringList actionNames() const override { return { pressAction() }; }
    QStringList keyBindingsForAction(const QString& action) const override
    {
        const QString touche = widget()->property(propriete_raccourci).toString();
        if (action == pressAction() && !touche.isEmpty())
            return { touche };
        return {};
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<EtiquetteBouton*>(widget())->activer();
    }
};

class AccessibleAnnonces : public QAccessibleWidget {
public:
    explicit AccessibleAnnonces(QWidget* w)
        : QAccessibleWidget(w, QAccessible::StatusBar)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// Its name is fixed; its text is its value and its description, asked for, never announced.
class AccessibleDiscrete : public QAccessibleWidget {
public:
    explicit AccessibleDiscrete(QWidget* w)
        : QAccessibleWidget(w, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        const QString valeur = static_cast<const QLabel*>(widget())->text();
        switch (t) {
        case QAccessible::Name:
            return widget()->accessibleName().isEmpty() ? valeur : widget()->accessibleName();
        case QAccessible::Description:
        case QAccessible::Value:
            return valeur;
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

// The title strip's copies: the white one is never read, the dark one only when the window's
// name does not already say it.
class AccessibleCopieTitre : public QAccessibleWidget {
public:
    explicit AccessibleCopieTitre(QWidget* w)
        : QAccessibleWidget(w, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return copie()->a_lire() ? copie()->text() : QString();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (!copie()->a_lire())
            s.invisible = true;
        return s;
    }

private:
    const CopieTitre* copie() const { return static_cast<const CopieTitre*>(widget()); }
};

// Kept from a screen reader (see clavier::taire): neither named nor shown to it.
class AccessibleMuet : public QAccessibleWidget {
public:
    explicit AccessibleMuet(QWidget* w)
        : QAccessibleWidget(w, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Description)
            return {};
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
    QStringList actionNames() const override { return {}; }
};

const char* const propriete_muet = "clavier_muet";

QAccessibleInterface* fabrique(const QString& classe, QObject* objet)
{
    if (!objet || !objet->isWidgetType())
        return nullptr;
    if (objet->property(propriete_muet).toBool() || classe == QLatin1String("EtiquetteMuette"))
        return new AccessibleMuet(static_cast<QWidget*>(objet));
    if (classe == QLatin1String("EtiquetteBouton"))
        return new AccessibleEtiquette(static_cast<QWidget*>(objet));
    if (classe == QLatin1String("EtiquetteDiscrete"))
        return new AccessibleDiscrete(static_cast<QWidget*>(objet));
    if (classe == QLatin1String("CopieTitre"))
        return new AccessibleCopieTitre(static_cast<QWidget*>(objet));
    if (classe == QLatin1String("LigneAnnonces"))
        return new AccessibleAnnonces(static_cast<QWidget*>(objet));
    // A program's own full window (not a dialog) is a frame, as the desktop's windows are; the
    // generic widget would call it a panel.
    auto* w = static_cast<QWidget*>(objet);
    if (w->windowType() == Qt::Window && !w->inherits("QDialog") && !w->inherits("QMainWindow")
        && classe == QLatin1String(objet->metaObject()->className()) && classe != QLatin1String("QWidget"))
        return new QAccessibleWidget(w, QAccessible::Window);
    return nullptr;
}

// Gives each window the keyboard's frame when it is first shown, and when a window closes gives
// the keys back to the control that had them when it opened. A window manager usually activates
// the window beneath; without one (a kiosk session) no window would have the keys at all.
class SuiviFenetres : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        const QEvent::Type type = evenement->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || !objet->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(objet);
        if (!w->isWindow())
            return false;
        switch (w->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
            return false;
        default:
            break;
        }
        if (type == QEvent::Show)
            montree(w);
        else
            cachee(w);
        return false;
    }

private:
    void montree(QWidget* w)
    {
        if (!w->findChild<CadreFocus*>())
            new CadreFocus(w);
        QWidget* ici = QApplication::focusWidget();
        // Opened just after another window closed (a question, then the window it guarded):
        // the keys had not come back yet, so this one goes back where that one would have.
        if (!ici || ici->window() == w)
            ici = dernier_ouvreur;
        if (ici && ici->window() != w && !ouvreurs.contains(w))
            ouvreurs.insert(w, ici);
    }
    void cachee(QWidget* w)
    {
        const QPointer<QWidget> ouvreur = ouvreurs.take(w);
        if (!ouvreur)
            return;
        dernier_ouvreur = ouvreur;
        // After the code that closed the window has run: it may have placed the keys itself.
        QTimer::singleShot(0, qApp, [ouvreur]() { rendre(ouvreur); });
    }
    static void rendre(const QPointer<QWidget>& ouvreur, bool apres_attente = false)
    {
        if (!ouvreur)
            return;
        QWidget* fenetre = ouvreur->window();
        if (!fenetre->isVisible())
            return;
        const QWidget* modale = QApplication::activeModalWidget();
        if (modale && modale != fenetre)
            return;
        const QWindow* active = QGuiApplication::focusWindow();
        if (active && active != fenetre->windowHandle())
            return; // another window has the keys
        if (!active) {
            // No window has the keys. The code that closed the window may be opening another
            // one: wait a moment, and activate this one only if none came.
            if (!apres_attente) {
                QTimer::singleShot(150, qApp, [ouvreur]() { rendre(ouvreur, true); });
                return;
            }
            fenetre->activateWindow();
        }
        const QWidget* ici = QApplication::focusWidget();
        if (ici && ici != fenetre && ici->isVisible() && ici->window() == fenetre)
            return;
        if (ouvreur->isVisible() && ouvreur->isEnabled())
            ouvreur->setFocus(Qt::OtherFocusReason);
    }

    QHash<QWidget*, QPointer<QWidget>> ouvreurs;
    QPointer<QWidget> dernier_ouvreur;
};

// The handler that was there before the gate, if any; the one that listens in its place (tests).
QAccessible::UpdateHandler sous_la_porte = nullptr;
QAccessible::UpdateHandler ecouteur = nullptr;

// Every event on its way to the screen reader's bridge passes here: one that is not true is
// dropped (see clavier::evenement_vrai).
void porte(QAccessibleEvent* e)
{
    if (!clavier::evenement_vrai(e))
        return;
    if (ecouteur) {
        ecouteur(e);
        return;
    }
    if (sous_la_porte) {
        sous_la_porte(e);
        return;
    }
    // On to the bridge itself: with no handler for that one call, Qt hands the event to it.
    // Whatever handler sits on top of the gate (a test's) is put back.
    const QAccessible::UpdateHandler dessus = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(e);
    QAccessible::installUpdateHandler(dessus);
}

} // namespace

EtiquetteMuette::EtiquetteMuette(QWidget* parent)
    : QLabel(parent)
{
    installer_accessibilite();
}

void installer_accessibilite()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    QAccessible::installFactory(fabrique);
    sous_la_porte = QAccessible::installUpdateHandler(porte);
    if (qApp)
        qApp->installEventFilter(new SuiviFenetres(qApp));
}

namespace clavier {

void ecouter_porte(QAccessible::UpdateHandler h)
{
    installer_accessibilite();
    ecouteur = h;
}

bool evenement_vrai(const QAccessibleEvent* e)
{
    if (e->type() != QAccessible::Focus)
        return true;
    auto* w = qobject_cast<QWidget*>(e->object());
    if (!w)
        return true;
    // Menus speak of their items while the keys stay where they were.
    if (w->window()->windowType() == Qt::Popup || w->inherits("QMenuBar") || w->inherits("QMenu"))
        return true;
    // Not a list whose current line moved while another control has the keys, nor a panel
    // that hands the keys on to one of its controls.
    return w == QApplication::focusWidget();
}

void ordre_tab(const QList<QWidget*>& controles)
{
    for (QWidget* w : controles) {
        if (w->focusPolicy() == Qt::NoFocus || w->focusPolicy() == Qt::ClickFocus)
            w->setFocusPolicy(Qt::TabFocus);
    }
    for (qsizetype i = 1; i < controles.size(); ++i)
        QWidget::setTabOrder(controles[i - 1], controles[i]);
}

void taire(QWidget* controle)
{
    installer_accessibilite();
    controle->setProperty(propriete_muet, true);
}

void nommer_liste(QComboBox* liste, const QString& nom)
{
    liste->setAccessibleName(nom);
    auto* etiquette = new QLabel(nom, liste->parentWidget());
    etiquette->setObjectName(QStringLiteral("nom_liste"));
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setBuddy(liste);
    etiquette->setAttribute(Qt::WA_TransparentForMouseEvents);
    // In the accessibility tree (a hidden widget is not), but one pixel, in a transparent ink.
    etiquette->setGeometry(liste->x(), liste->y(), 1, 1);
    QPalette p = etiquette->palette();
    p.setColor(QPalette::WindowText, Qt::transparent);
    etiquette->setPalette(p);
    etiquette->lower();
}

void encadrer_avec(QWidget* controle, QLabel* texte)
{
    controle->setProperty(propriete_texte, QVariant::fromValue<QObject*>(texte));
}

void nommer(QWidget* controle, const QString& nom, const QString& description)
{
    controle->setAccessibleName(nom);
    if (!description.isEmpty())
        controle->setAccessibleDescription(description);
}

QString lettre_acces(const QString& texte, QString& prises)
{
    QString t = texte;
    t.replace(QLatin1Char('&'), QStringLiteral("&&"));
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (!c.isLetterOrNumber())
            continue;
        const QChar base = c.toLower();
        if (prises.contains(base))
            continue;
        prises.append(base);
        t.insert(i, QLatin1Char('&'));
        return t;
    }
    return t;
}

void lettres_acces(const QList<EtiquetteBouton*>& boutons, QString prises)
{
    prises = prises.toLower();
    for (EtiquetteBouton* b : boutons) {
        const QString texte = b->text();
        qsizetype k = 0;
        for (; k < texte.size(); ++k) {
            const QChar c = texte[k].toLower();
            const bool simple = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.isDigit();
            if (simple && !prises.contains(c))
                break;
        }
        if (k >= texte.size())
            continue;
        const QChar lettre = texte[k].toLower();
        prises.append(lettre);
        // The name stays the plain text, never the markup that underlines the letter.
        if (b->accessibleName().isEmpty())
            b->setAccessibleName(texte);
        b->setTextFormat(Qt::RichText);
        b->setText(texte.left(k).toHtmlEscaped() + QStringLiteral("<u>") + QString(texte[k]).toHtmlEscaped()
            + QStringLiteral("</u>") + texte.mid(k + 1).toHtmlEscaped());
        const int code = lettre.isDigit() ? Qt::Key_0 + lettre.digitValue() : Qt::Key_A + (lettre.unicode() - u'a');
        const QKeySequence sequence(QKeyCombination(Qt::AltModifier, Qt::Key(code)));
        b->setProperty(propriete_raccourci, sequence.toString(QKeySequence::NativeText));
        auto* raccourci = new QShortcut(sequence, b->window());
        QObject::connect(raccourci, &QShortcut::activated, b, [b]() {
            if (!b->isVisible() || !b->isEnabled())
                return;
            if (b->atteint_au_clavier() || b->focusPolicy() != Qt::NoFocus)
                b->setFocus(Qt::ShortcutFocusReason);
            b->activer();
        });
    }
}

QWidget* ligne_annonces(QWidget* fenetre)
{
    auto* ligne = fenetre->findChild<LigneAnnonces*>(QString(), Qt::FindDirectChildrenOnly);
    if (!ligne) {
        ligne = new LigneAnnonces(fenetre);
        ligne->setTextFormat(Qt::PlainText);
        ligne->setFocusPolicy(Qt::NoFocus);
        ligne->setAttribute(Qt::WA_TransparentForMouseEvents);
        // On screen for the accessibility tree (a hidden widget is not in it), but one pixel
        // wide and drawn in a transparent ink.
        ligne->setGeometry(0, 0, 1, 1);
        QPalette p = ligne->palette();
        p.setColor(QPalette::WindowText, Qt::transparent);
        ligne->setPalette(p);
        ligne->lower();
        ligne->show();
    }
    return ligne;
}

void annoncer(QWidget* fenetre, const QString& texte)
{
    auto* ligne = static_cast<LigneAnnonces*>(ligne_annonces(fenetre));
    // The same words twice are two news: the line changes each time.
    ligne->setText(QString());
    ligne->setText(texte);
    QAccessibleEvent nom(ligne, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nom);
    QAccessibleEvent alerte(ligne, QAccessible::Alert);
    QAccessible::updateAccessibility(&alerte);
}

} // namespace clavier

#include "clavier.moc"
