// SPDX-License-Identifier: MIT
// A file manager's part in a drop, for the end-to-end tests: a small window "Drag Source" that starts
// a drag of the files named on its command line when the mouse is pressed in it, as a file manager
// does with its selection. It stays until it is ended, as a file manager does: the target reads the
// dragged names from it after the drop.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {
class Source : public QWidget {
public:
    explicit Source(QList<QUrl> urls) : Urls(std::move(urls)) {
        setWindowTitle("Drag Source");
        resize(120, 120);
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(Urls);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::fprintf(stderr, "drag ended: %s\n", done == Qt::CopyAction ? "copied" : "not taken");
    }

private:
    QList<QUrl> Urls;
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i) urls.push_back(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i])));
    Source source(urls);
    source.show();
    return app.exec();
}
