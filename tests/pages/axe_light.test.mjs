// axe-core over every page state, light.
import { axeOverEveryState } from './support/axe_check.mjs';

axeOverEveryState('light');
