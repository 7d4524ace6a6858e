#pragma once

#include <stdexcept>
#include <string>

// Base of the program's own exceptions (the grid's EGridFout, the framework's EOngeldigePagina and EOpenFout).
// It adds nothing to a message; catching EVynFouten tells the program's own failures from the run time's.
class EVynFouten : public std::runtime_error
{
public:
    explicit EVynFouten(const std::string& message) : std::runtime_error(message) {}
};
