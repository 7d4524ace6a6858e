#pragma once

#include "base/VynErrors.h"

// A page that does not exist or is not available: "Kon niet naar <naam> toe".
class EOngeldigePagina final : public EVynFouten
{
public:
    using EVynFouten::EVynFouten;
};

// A document that cannot be read.
class EOpenFout final : public EVynFouten
{
public:
    using EVynFouten::EVynFouten;
};
