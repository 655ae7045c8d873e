#pragma once
// CurrencyStruct: the player's currency as a property. It holds no data: reads and writes go to
// the preference store, and every write is announced through OnCurrencyChanged.

struct CurrencyStruct {
    int Currency() const;
    void Currency(int value);
    // Stores and announces the amount plus one.
    void Increment();
};
