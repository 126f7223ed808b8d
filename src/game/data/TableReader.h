#pragma once
// Reads the text of one configuration table into its rows. A table is a JSON array of
// objects; row k is read by T::FromJson, which checks every field's type and range.
//
// Every fault throws ConfigError naming the table (`resource`) and, wherever the fault
// can be placed, the row and the field:
//   "Quillmar/Config/EnemyUpdate: row 3 field \"Power\" holds 1e999, a number too large to read"
//   "Quillmar/Config/NameInfo: not valid JSON at line 2, column 14 (row 0): ..."
// Rows are numbered from 0, as the game addresses them.
#include <string>
#include <vector>

namespace game {

class TableReader {
public:
    // Defined for EnemyUpdate, StageDate, ShopDate and NameInfo.
    template <class T>
    static std::vector<T> Read(const std::string& resource, const std::string& text);
};

}  // namespace game
