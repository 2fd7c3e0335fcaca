#pragma once

// The SETUP files the tests start from, as the screens write them.

#include <string>

namespace orvello::testing {

inline const std::string kLottoSetup = "LOTTO, 6  49  0  1 \r\n";  // 6 from 49 and a bonus number
inline const std::string kThreeDigitSetup = "3-DIGIT, 3  10  1  0 \r\n";
inline const std::string kPickThree = "PICK3, 3  30  0  0 \r\n";  // 3 from 30

}  // namespace orvello::testing
