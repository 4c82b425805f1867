#pragma once
// Counts every signal a page model and the items it publishes through emit, by name
// ("textChanged of LabelVisuT1"), so that a test can say exactly what a refresh announced.
#include <QMetaMethod>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <vector>

class SignalCount {
public:
    explicit SignalCount(QObject *model)
    {
        QList<QObject *> objects{model};
        objects += model->findChildren<QObject *>();
        for (QObject *o : objects) {
            const QMetaObject *m = o->metaObject();
            for (int i = QObject::staticMetaObject.methodCount(); i < m->methodCount(); ++i) {
                if (m->method(i).methodType() != QMetaMethod::Signal)
                    continue;
                const QString owner = o->objectName().isEmpty() ? QString::fromLatin1(m->className()) : o->objectName();
                m_spies.push_back({QString::fromLatin1(m->method(i).name()) + QStringLiteral(" of ") + owner,
                                   std::make_unique<QSignalSpy>(o, m->method(i))});
            }
        }
    }
    // The signals emitted since the last call, one entry per emission, sorted.
    QStringList take()
    {
        QStringList emitted;
        for (auto &s : m_spies) {
            for (int i = 0; i < s.spy->count(); ++i)
                emitted << s.name;
            s.spy->clear();
        }
        emitted.sort();
        return emitted;
    }

private:
    struct Spy {
        QString name;
        std::unique_ptr<QSignalSpy> spy;
    };
    std::vector<Spy> m_spies;
};
