#pragma once

#include "printing/core/ReportPicture.h"

#include <QImage>

#include <utility>

// What the Qt outputs draw with: the report core's picture as an image, and the window a preview draws into.

// A picture as the program's host reads it and its canvas outputs draw it.
class ImageReportPicture final : public ReportPicture
{
public:
    explicit ImageReportPicture(QImage image) : m_image(std::move(image)) {}
    [[nodiscard]] const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};

// The image of a picture; null for a picture the Qt outputs did not make.
[[nodiscard]] inline const QImage* ImageOf(const ReportPicture& picture)
{
    const auto* image = dynamic_cast<const ImageReportPicture*>(&picture);
    return image != nullptr ? &image->Image() : nullptr;
}

// The window a preview output draws into (TPrintEngine::PreviewWindow): it is told the page picture's size and hands
// the picture to draw on.
class IPreviewWindow
{
public:
    virtual ~IPreviewWindow() = default;
    // The page with its offsets, in screen pixels (PreviewPageSizeMessage).
    virtual void PreviewPageSize(int width, int height) = 0;
    // The picture the page is drawn on; the output sizes it.
    virtual QImage& PreviewPicture() = 0;
};
