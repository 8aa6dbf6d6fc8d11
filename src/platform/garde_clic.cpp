#include "garde_clic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>

namespace {

class GardeClic : public QObject {
public:
    explicit GardeClic(const QPoint& global)
        : point(global)
        , delai(QGuiApplication::styleHints()->mouseDoubleClickInterval())
        , distance(QGuiApplication::styleHints()->mouseDoubleClickDistance())
    {
        chrono.start();
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(delai, this, [this]() {
            if (!attend_relache)
                deleteLater();
        });
        // A release that never comes (the button held, the pointer gone) must not keep it alive.
        QTimer::singleShot(10000, this, [this]() { deleteLater(); });
    }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick
            && t != QEvent::MouseButtonRelease)
            return QObject::eventFilter(objet, e);
        if (fini)
            return false;
        if (t == QEvent::MouseButtonRelease && attend_relache) {
            terminer();
            return true;
        }
        const auto* souris = static_cast<QMouseEvent*>(e);
        const bool pres = (souris->globalPosition().toPoint() - point).manhattanLength() <= distance;
        if (chrono.elapsed() > delai || !pres) {
            if (!attend_relache)
                terminer();
            return false;
        }
        if (t == QEvent::MouseButtonRelease)
            terminer();
        else
            attend_relache = true;
        return true;
    }

private:
    void terminer()
    {
        fini = true;
        deleteLater();
    }

    QPoint point;
    int delai;
    int distance;
    QElapsedTimer chrono;
    bool attend_relache = false;
    bool fini = false;
};

} // namespace

void avaler_fin_de_clic(const QPoint& global)
{
    if (QCoreApplication::instance())
        new GardeClic(global);
}
