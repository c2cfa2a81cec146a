// Framework layer: namespaces Gantry and GantryStore.
