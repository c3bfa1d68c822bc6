package org.example.inventory;

import java.util.ArrayList;
import java.util.List;

/**
 * Keeps track of items in stock.
 */
public class Inventory {
    private final List<String> items = new ArrayList<>();
    private int limit = 0x40;

    @Override
    public String toString() {
        return "Inventory(" + items.size() + " items, limit " + limit + ")";
    }

    public boolean add(String item) {
        if (items.size() >= limit) {
            return false; // full
        }
        char first = item.isEmpty() ? '?' : item.charAt(0);
        items.add(first + ":" + item);
        return true;
    }

    public static void main(String[] args) {
        Inventory inv = new Inventory();
        for (int i = 0; i < 10; i++) {
            inv.add("item-" + i * 2.5e1);
        }
        System.out.println(inv);
    }
}
