#include "clavier.h"

#include "controles.h"
#include "echelle.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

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

void CadreFocus::dessiner(QPainter& p, const QRect& zone)
{
    const int e = epaisseur();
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
    dessiner(p, rect());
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
    if (parentWidget() != cible_->parentWidget())
        setParent(cible_->parentWidget());
    replacer();
}

void CadreFocus::replacer()
{
    if (!cible_ || cible_->isHidden()) {
        hide();
        return;
    }
    // Half outside the control, half over its edge: neighbours stay readable.
    const int dehors = epaisseur() / 2;
    setGeometry(cible_->geometry().adjusted(-dehors, -dehors, dehors, dehors));
    // Masked inside, so the frame never hides the control's text.
    const int e = epaisseur();
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(e, e, -e, -e))));
    raise();
    show();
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
    const bool courante = o.state & QStyle::State_HasFocus;
    o.state &= ~QStyle::State_HasFocus;
    // The frame first: the line's text is written over it, never hidden by it.
    if (courante)
        CadreFocus::dessiner(*p, option.rect);
    QStyledItemDelegate::paint(p, o, index);
}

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
        if (static_cast<const EtiquetteBouton*>(widget())->atteint_au_clavier()) {
            s.focusable = true;
            s.focused = widget()->hasFocus();
        }
        return s;
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<EtiquetteBouton*>(widget())->activer();
    }
};

QAccessibleInterface* fabrique(const QString& classe, QObject* objet)
{
    if (classe == QLatin1String("EtiquetteBouton") && objet && objet->isWidgetType())
        return new AccessibleEtiquette(static_cast<QWidget*>(objet));
    return nullptr;
}

} // namespace

void installer_accessibilite()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    QAccessible::installFactory(fabrique);
}
