#pragma once

// A picture a report draws (the chart of the conclusions): the program's host reads it and its canvas outputs draw
// it; the core only hands it from the one to the other and never looks inside.
class ReportPicture
{
public:
    virtual ~ReportPicture() = default;

protected:
    ReportPicture() = default;
    ReportPicture(const ReportPicture&) = default;
    ReportPicture& operator=(const ReportPicture&) = default;
};
