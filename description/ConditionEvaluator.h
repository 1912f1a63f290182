// The condition language of the installation description, evaluated on a text whose variable references
// were already replaced (VariableManager::evaluateCondition expands first, then calls this). Pure: it
// keeps no state, so any number of threads may evaluate at once.
//
//   evaluateExpandedCondition("'1.2' == '1.2', 3 > 2; 0");   // 1
//   evaluateExpandedCondition("'a' == 1");                   // -1: a text compared with a number
//
// Grammar (blanks and tabs are skipped before every operand, operator and separator):
//   condition  := group { ';' group }            true when any group is (all groups are evaluated)
//   group      := comparison { ',' comparison }  true when every comparison is
//   comparison := operand [ operator operand ]   alone: a number is true when not 0, a text always
//   operand    := '(' condition [')'] | '\'' text ['\''] | number
//   number     := [1-9][0-9]* | 0x hex (8 digits used, above 0x7FFFFFFF it saturates) | 0 [0-9]* (base 8)
//   operator   := == | != | =~ | !~ | < | <= | > | >=   (=~ and !~ ignore ASCII case, texts only)
// Both operands must be texts or both numbers. Numbers are 32-bit and wrap; < <= > >= compare the wrapped
// difference of the two. Parsing ends at the first byte after a comparison that is neither ',' nor ';'.
#pragma once

#include <cstdint>

// 1 when the condition holds, 0 when not, -1 when it has an error anywhere.
int32_t evaluateExpandedCondition(const char* text);
