#pragma once

#include <QWidget>

#include <memory>

class PreviewLayout;

/// Shows a laid-out document at a scale, as large as the document at that scale (a white page).
class DocumentView : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentView(QWidget* parent = nullptr);
    ~DocumentView() override;

    /// Null or an empty layout shows nothing.
    void setDocument(std::shared_ptr<const PreviewLayout> document);
    const PreviewLayout* document() const { return m_document.get(); }
    bool hasDocument() const;

    /// 1 shows the document at its true size.
    void setScale(double scale);
    double scale() const { return m_scale; }
    /// The document's size at the scale (empty without a document).
    QSize documentSize() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const PreviewLayout> m_document;
    double m_scale = 1;
};
